/*
 * Turns text into a fixed-size bit signature, one bit per adjacent byte pair. buildSignature
 * zeroes S bytes, prepares each byte under the rule, and sets the bit that preparedBit picks for
 * each neighbouring pair. pairBit gives the same bit for a single pair, so narrowing matches built
 * signatures. The modulus M = 8 * S - 1 is fixed per size through templates, and bit 1 is never
 * produced.
 */
#include "hsx/signature.h"

#include <array>
#include <cstring>

#include "hsx/format.h"
#include "platform/text/codepage.h"

namespace hsx {
namespace {

constexpr unsigned char kBlank = 0x20;

// 676 entries, one per pair of Latin capitals, spread over 1..255 by a
// multiplier prime to 255 so that neighbouring pairs land far apart.
constexpr std::array<std::uint8_t, 26 * 26> makeLetterPairs() {
    std::array<std::uint8_t, 26 * 26> t{};
    for (unsigned i = 0; i < t.size(); ++i)
        t[i] = static_cast<std::uint8_t>(1 + (i * 149 + 31) % 255);
    return t;
}
constexpr auto kLetterPairs = makeLetterPairs();

// Folding runs before the filter-1 mask, so with folding and filter 1, byte 0xE1 is not folded and
// masks to 0x61, a lowercase 'a'.
unsigned char prepare(const PairRule& rule, unsigned char c) {
    if (rule.folding) {
        if (rule.filter == 3)
            c = text::upper1251(c);
        else if (c >= 0x61 && c <= 0x7A)
            c = static_cast<unsigned char>(c - 0x20);
    }
    if (rule.filter == 1) {
        c &= 0x7F;
        if (c < 0x20 || c == 0x7F) c = kBlank;
    }
    return c;
}

bool isCapital(unsigned char c) {
    return c >= 0x41 && c <= 0x5A;
}

// Pair bit of two prepared bytes; M = 8 * S - 1 is a constant so the modulo is cheap.
template <unsigned M>
unsigned preparedBit(bool letterPairs, unsigned char c1, unsigned char c2) {
    // A blank or zero on either side sets no bit, so spaces and control bytes under filter 1 do
    // not count.
    if (c1 == kBlank || c1 == 0 || c2 == kBlank || c2 == 0) return 0;
    // The table's bits reach 256, so it can serve only signatures of 32 bytes or more.
    if (M >= 255 && letterPairs && isCapital(c1) && isCapital(c2))
        return letterPairEntry(c1, c2) + 1;
    // Example for 'A','B' with M = 127: 65 + 78 * 66 = 5213, and 5213 % 127 = 6, giving bit 7. A
    // remainder of 0 maps to 2, so results run 2..M.
    unsigned r = (c1 + 78u * c2) % M;
    return r == 0 ? 2 : r + 1;
}

template <unsigned M>
void buildWith(const PairRule& rule, std::string_view text, std::uint8_t* out) {
    // An empty or one-byte text leaves the zeroed signature.
    if (text.size() < 2) return;
    unsigned char prev = prepare(rule, static_cast<unsigned char>(text[0]));
    for (std::size_t i = 1; i < text.size(); ++i) {
        unsigned char cur = prepare(rule, static_cast<unsigned char>(text[i]));
        if (unsigned b = preparedBit<M>(rule.letterPairs, prev, cur))
            out[(b - 1) >> 3] |= static_cast<std::uint8_t>(0x80u >> ((b - 1) & 7));
        prev = cur;
    }
}

}  // namespace

PairRule ruleForCreation(int keySize, bool folding, int filter) {
    if (keySize < 1 || keySize > 3) keySize = kDefaultKeySize;
    if (filter < 1 || filter > 3) filter = 1;
    PairRule rule;
    rule.size = 8u << keySize;
    // Key size 1, 2 or 3 gives 16, 32 or 64 bytes.
    rule.folding = folding;
    rule.filter = filter;
    rule.letterPairs = keySize == 2 && folding && filter != 3;
    return rule;
}

unsigned letterPairEntry(unsigned char a, unsigned char b) {
    return kLetterPairs[(a - 0x41u) * 26 + (b - 0x41u)];
}

unsigned pairBit(const PairRule& rule, unsigned char c1, unsigned char c2) {
    c1 = prepare(rule, c1);
    c2 = prepare(rule, c2);
    switch (rule.size) {
        case 16:
            return preparedBit<127>(rule.letterPairs, c1, c2);
        case 32:
            return preparedBit<255>(rule.letterPairs, c1, c2);
        // Any size other than 16 or 32 takes the 64-byte modulus.
        default:
            return preparedBit<511>(rule.letterPairs, c1, c2);
    }
}

void buildSignature(const PairRule& rule, std::string_view text, std::uint8_t* out) {
    std::memset(out, 0, rule.size);
    switch (rule.size) {
        case 16:
            buildWith<127>(rule, text, out);
            break;
        case 32:
            buildWith<255>(rule, text, out);
            break;
        default:
            buildWith<511>(rule, text, out);
            break;
    }
}

}  // namespace hsx
