#include "arv3/viewer_title.h"

#include <algorithm>
#include <cstdio>

#include "arv3/core/trim.h"

namespace arv3 {

std::string viewerTitleArgument(std::string_view F19, std::string_view F11, bool LEDITOR,
                                std::uint32_t record) {
    std::string argument = "\"" + trimBoth(F19) + " " + trimBoth(F11);
    if (LEDITOR) {
        char number[16];
        std::snprintf(number, sizeof number, "%10u", static_cast<unsigned>(record));
        argument += number;
    }
    // A NUL would end the viewer's command-line argument, and with it its title.
    std::replace(argument.begin(), argument.end(), '\0', ' ');
    return argument + "\"";
}

std::string viewerTitle(std::string_view argument) {
    if (argument.size() < 3) return {};
    return std::string(argument.substr(1, argument.size() - 2));
}

}  // namespace arv3
