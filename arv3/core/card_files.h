// Names of the card's files: the template in the program folder, and the
// card page with its picture in the card folder (the program folder on a
// writable disk, the temporary folder on a read-only medium).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace arv3 {

inline constexpr std::string_view kCardTemplate = "doctemplate.htm";
// The delivered template is about 2 KB; anything far larger is no template.
inline constexpr std::size_t kCardTemplateLimit = 1 << 20;
inline constexpr std::string_view kCardPage = "index.html";
// The picture is "draw_1." followed by the picture's extension.
inline constexpr std::string_view kCardPictureStem = "draw_1";
inline std::string cardPictureName(std::string_view extension) {
    return std::string(kCardPictureStem) + "." + std::string(extension);
}
// The extensions of the earlier card pictures that a new card erases.
inline constexpr std::array<std::string_view, 4> kCardPictureExtensions = {"gif", "tif", "jpg",
                                                                           "png"};

}  // namespace arv3
