// The program's image resources, built into the program file (arv3/CMakeLists.txt).
#include <map>
#include <string>

#include "platform/kit/resources.h"

namespace arv3 {
namespace {

const std::map<std::string, std::string> kResources = {
    {"VEXA", ":/arv3/vexa.jpg"},  // the maker's logo of the About window
};

[[maybe_unused]] const bool resolverSet = [] {
    kit::setResourceResolver([](const std::string& name) {
        const auto it = kResources.find(name);
        return it == kResources.end() ? std::string() : it->second;
    });
    return true;
}();

}  // namespace
}  // namespace arv3
