// Signatures held in memory as bit slices: one bit string per signature bit
// over all records, filled a chunk of records at a time, so that a search
// reads only the slices of the bits its text sets and collects the candidates
// of 64 records with one AND per slice, without a branch per signature.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hsx {

// Records per chunk, and 64-bit words per slice of a chunk.
inline constexpr std::uint32_t kChunkRecords = 4096;
inline constexpr std::uint32_t kChunkWords = kChunkRecords / 64;

// Writes the slices of `records` (at most kChunkRecords) consecutive S-byte
// signatures at `raw` into `slices`, whose slices lie `stride` words apart:
// slice j holds signature bit j + 1 (slice 0 the deletion flag); in it,
// record r of the chunk is bit r % 64 of word r / 64. Records past `records`
// read as zero in their last word; words after it are left as they are.
void transposeChunk(const std::uint8_t* raw, std::uint32_t records, unsigned size,
                    std::uint64_t* slices, std::size_t stride);

// The set bits of words[0 .. n), by the processor's own count where it has
// one.
std::size_t countBits(const std::uint64_t* words, std::size_t n);

// The slices (0-based) of the bits a search signature of `size` bytes sets.
std::vector<std::uint16_t> signatureSlices(const std::uint8_t* signature, unsigned size);

// out[w] = AND of word w of every listed slice, for the first `words` words
// of slices lying `stride` words apart: the records that hold every bit of the
// search. All ones when no slice is listed. Stops reading slices once no
// record is left (out is then all zero).
void chunkMatches(const std::uint64_t* slices, std::size_t stride,
                  const std::vector<std::uint16_t>& query, std::uint32_t words, std::uint64_t* out);

}  // namespace hsx
