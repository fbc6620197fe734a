// Small text routines of the builder.
#pragma once

#include <optional>
#include <string>

namespace create {

// The text with "0" put in front until it is `width` characters long; a text
// already that long or longer comes back unchanged.
std::string TOP_ZERO(const std::string& text, int width);

// n characters drawn at random from a-z and A-Z; one blank without a count; the
// empty text for n <= 0.
std::string RANDSTR(std::optional<int> n = std::nullopt);

}  // namespace create
