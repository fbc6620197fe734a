// The pair rule: how a text becomes a bit signature, and how an index file's
// header settings choose the rule.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace hsx {

// The settings of one index that the pair rule depends on.
struct PairRule {
    unsigned size = 16;        // S, signature bytes: 16, 32 or 64
    bool folding = true;       // case folding
    int filter = 2;            // 1, 2 or 3
    bool letterPairs = false;  // Latin capital pairs take their bit from the letter-pair table
};

// The rule as given at creation: key size 1, 2, 3 (any other counts as 2), a
// filter (any other than 1, 2, 3 counts as 1). The letter-pair table is used
// for key size 2 with case folding and a filter other than 3.
PairRule ruleForCreation(int keySize, bool folding, int filter);

// The letter-pair table entry of two Latin capitals a, b (0x41..0x5A): 1..255.
unsigned letterPairEntry(unsigned char a, unsigned char b);

// Bit number (1-based, bit 1 = most significant bit of byte 0) that the pair
// (c1, c2) sets, or 0 when it sets none. Never 1: bit 1 is the deletion flag.
unsigned pairBit(const PairRule& rule, unsigned char c1, unsigned char c2);

// Writes the signature of `text` into out[0..rule.size). Bit 1 stays clear.
void buildSignature(const PairRule& rule, std::string_view text, std::uint8_t* out);

// Groups of byte pairs that a narrowing asks for: a record is kept when, for
// every group, its signature holds the bit of at least one of the group's
// pairs (a group whose pairs set no bit asks for nothing).
using PairGroups = std::vector<std::vector<std::pair<unsigned char, unsigned char>>>;

}  // namespace hsx
