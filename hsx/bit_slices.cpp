#include "hsx/bit_slices.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hsx {

#if defined(__SSE2__)

namespace {

// Sixteen rows of sixteen bytes in, sixteen columns out: out[c] holds byte c
// of every row, row r in byte r.
void transpose16(const __m128i in[16], __m128i out[16]) {
    __m128i a[16], b[16];
    for (int k = 0; k < 8; ++k) {  // byte pairs of rows 2k, 2k + 1
        a[k] = _mm_unpacklo_epi8(in[2 * k], in[2 * k + 1]);
        a[k + 8] = _mm_unpackhi_epi8(in[2 * k], in[2 * k + 1]);
    }
    for (int h = 0; h < 2; ++h) {      // columns 0-7 (h 0) and 8-15 (h 1)
        for (int k = 0; k < 4; ++k) {  // rows 4k .. 4k + 3
            b[h * 8 + k] = _mm_unpacklo_epi16(a[h * 8 + 2 * k], a[h * 8 + 2 * k + 1]);
            b[h * 8 + k + 4] = _mm_unpackhi_epi16(a[h * 8 + 2 * k], a[h * 8 + 2 * k + 1]);
        }
    }
    // b[h * 8 + k]: columns 8h .. 8h + 3 of rows 4k .. 4k + 3; b[h * 8 + 4 + k]:
    // columns 8h + 4 .. 8h + 7.
    for (int g = 0; g < 4; ++g) {  // column groups of four: 0-3, 4-7, 8-11, 12-15
        const int h = g / 2, half = g % 2;
        const __m128i* q = b + h * 8 + half * 4;
        const __m128i lo01 = _mm_unpacklo_epi32(q[0], q[1]), hi01 = _mm_unpackhi_epi32(q[0], q[1]);
        const __m128i lo23 = _mm_unpacklo_epi32(q[2], q[3]), hi23 = _mm_unpackhi_epi32(q[2], q[3]);
        out[g * 4 + 0] = _mm_unpacklo_epi64(lo01, lo23);
        out[g * 4 + 1] = _mm_unpackhi_epi64(lo01, lo23);
        out[g * 4 + 2] = _mm_unpacklo_epi64(hi01, hi23);
        out[g * 4 + 3] = _mm_unpackhi_epi64(hi01, hi23);
    }
}

}  // namespace

void transposeChunk(const std::uint8_t* raw, std::uint32_t records, unsigned size,
                    std::uint64_t* slices, std::size_t stride) {
    // Per word of 64 records and per 16-byte lane of the signatures: four
    // blocks of 16 records turned into columns, each column's bits from the
    // top down gathered into that lane's 128 slice words, then stored.
    alignas(16) static const std::uint8_t zero[16] = {};
    for (std::uint32_t w = 0; w * 64 < records; ++w) {
        const std::uint32_t n = std::min<std::uint32_t>(64, records - w * 64);
        const std::uint8_t* rows = raw + std::size_t(w) * 64 * size;
        for (unsigned lane = 0; lane < size / 16; ++lane) {
            // parts[c][t][q]: bits t of column c for the records of block q,
            // laid out as the slice word they make.
            alignas(16) std::uint16_t parts[16][8][4];
            for (unsigned q = 0; q < 4; ++q) {
                __m128i in[16], column[16];
                for (unsigned r = 0; r < 16; ++r) {
                    const std::uint32_t k = q * 16 + r;
                    const std::uint8_t* p = k < n ? rows + std::size_t(k) * size + lane * 16 : zero;
                    in[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                }
                transpose16(in, column);
                for (unsigned c = 0; c < 16; ++c) {
                    __m128i v = column[c];
                    for (unsigned t = 0; t < 8; ++t) {
                        parts[c][t][q] = static_cast<std::uint16_t>(_mm_movemask_epi8(v));
                        v = _mm_add_epi8(v, v);
                    }
                }
            }
            for (unsigned c = 0; c < 16; ++c) {
                std::uint64_t* slice = slices + std::size_t(lane * 16 + c) * 8 * stride + w;
                for (unsigned t = 0; t < 8; ++t, slice += stride)
                    std::memcpy(slice, parts[c][t], sizeof *slice);
            }
        }
    }
}

#else

void transposeChunk(const std::uint8_t* raw, std::uint32_t records, unsigned size,
                    std::uint64_t* slices, std::size_t stride) {
    for (std::uint32_t w = 0; w * 64 < records; ++w) {
        const std::uint32_t n = std::min<std::uint32_t>(64, records - w * 64);
        for (unsigned i = 0; i < size; ++i) {
            for (unsigned t = 0; t < 8; ++t) {
                std::uint64_t bits = 0;
                for (std::uint32_t k = 0; k < n; ++k)
                    bits |=
                        std::uint64_t((raw[(std::size_t(w) * 64 + k) * size + i] >> (7 - t)) & 1)
                        << k;
                slices[(std::size_t(i) * 8 + t) * stride + w] = bits;
            }
        }
    }
}

#endif

namespace {

std::size_t countEach(const std::uint64_t* words, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t x = words[i];
        x -= (x >> 1) & 0x5555555555555555ull;
        x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        count += std::size_t((x * 0x0101010101010101ull) >> 56);
    }
    return count;
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("popcnt"))) std::size_t countByInstruction(const std::uint64_t* words,
                                                                 std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) count += std::size_t(__builtin_popcountll(words[i]));
    return count;
}
#endif

}  // namespace

std::size_t countBits(const std::uint64_t* words, std::size_t n) {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool instruction = __builtin_cpu_supports("popcnt");
    if (instruction) return countByInstruction(words, n);
#endif
    return countEach(words, n);
}

std::vector<std::uint16_t> signatureSlices(const std::uint8_t* signature, unsigned size) {
    std::vector<std::uint16_t> out;
    for (unsigned j = 0; j < size * 8; ++j)
        if (signature[j / 8] & (0x80u >> (j % 8))) out.push_back(static_cast<std::uint16_t>(j));
    return out;
}

namespace {

// out[w] &= s[w] for n words; whether a bit is left.
bool andInto(std::uint64_t* out, const std::uint64_t* s, std::uint32_t n) {
    std::uint64_t any = 0;
    std::uint32_t w = 0;
#if defined(__SSE2__)
    __m128i left = _mm_setzero_si128();
    for (; w + 2 <= n; w += 2) {
        auto* o = reinterpret_cast<__m128i*>(out + w);
        const __m128i v = _mm_and_si128(_mm_loadu_si128(o),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + w)));
        _mm_storeu_si128(o, v);
        left = _mm_or_si128(left, v);
    }
    any = std::uint64_t(_mm_movemask_epi8(_mm_cmpeq_epi8(left, _mm_setzero_si128())) != 0xFFFF);
#endif
    for (; w < n; ++w) {
        out[w] &= s[w];
        any |= out[w];
    }
    return any != 0;
}

}  // namespace

void chunkMatches(const std::uint64_t* slices, std::size_t stride,
                  const std::vector<std::uint16_t>& query, std::uint32_t words,
                  std::uint64_t* out) {
    std::fill(out, out + words, ~std::uint64_t(0));
    for (std::uint16_t j : query) {
        // Most searches leave no record after a few slices: stop reading then.
        if (!andInto(out, slices + std::size_t(j) * stride, words)) return;
    }
}

}  // namespace hsx
