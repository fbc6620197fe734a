/*
 * Pads texts with leading zeros and draws random letter strings.
 */
#include "create/core/text_routines.h"

#include <random>

namespace create {

std::string TOP_ZERO(const std::string& text, int width) {
    // For "7" and width 3, pad is 2, giving "007"; a pad at or below zero returns the text
    // unchanged.
    const int pad = width - static_cast<int>(text.size());
    return pad > 0 ? std::string(pad, '0') + text : text;
}

std::string RANDSTR(std::optional<int> n) {
    if (!n) return " ";
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Seeded once and shared by every call.
    static std::mt19937 gen{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, 51);
    std::string out;
    for (int i = 0; i < *n; ++i) out += kLetters[pick(gen)];
    return out;
}

}  // namespace create
