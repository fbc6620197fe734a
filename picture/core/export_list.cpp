#include "picture/core/export_list.h"

#include <algorithm>

namespace picture {

std::string ZeroPadLeft(std::string_view text, int length) {
    const auto have = static_cast<long>(text.size());
    std::string out(length > have ? static_cast<std::size_t>(length - have) : 0, '0');
    out += text;
    return out;
}

std::string SpacePadLine(std::string_view text, int n) {
    std::string out(text);
    if (static_cast<long>(out.size()) < n - 1) out.resize(static_cast<std::size_t>(n - 1), ' ');
    out += "\r\n";
    return out;
}

std::string pictureFileName(long row) {
    return "draw" + std::to_string(row);
}

std::string exportLine(std::string_view f19, std::string_view f11, long row) {
    std::string content(f19);
    content += ' ';
    content += ZeroPadLeft(f11, 12);
    content += '\\';
    content += pictureFileName(row);
    // A NUL inside a value is written as the blank a text field shows for it.
    std::replace(content.begin(), content.end(), '\0', ' ');
    return SpacePadLine(content, 78);
}

}  // namespace picture
