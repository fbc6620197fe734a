#include "arv3/core/substring.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace arv3 {

std::size_t findFrom(std::string_view text, std::size_t from, std::string_view needle) {
    const std::size_t size = text.size(), m = needle.size();
    if (m == 0 || size < m || from > size - m) return size;
    const char* t = text.data();
    if (m == 1) {
        const void* p = std::memchr(t + from, needle[0], size - from);
        return p ? std::size_t(static_cast<const char*>(p) - t) : size;
    }
    const std::size_t last = size - m;  // the last place a match can start
    std::size_t i = from;
#if defined(__SSE2__)
    // Sixteen places at a time: those where the needle's first, middle and
    // last bytes stand; only they are compared whole.
    const std::size_t mid = m / 2;
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i middle = _mm_set1_epi8(needle[mid]);
    const __m128i end = _mm_set1_epi8(needle[m - 1]);
    for (; i + 16 <= last + 1; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + mid));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + m - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, middle)),
                          _mm_cmpeq_epi8(c, end))));
        while (mask) {
            const std::size_t at = i + unsigned(__builtin_ctz(mask));
            if (std::memcmp(t + at + 1, needle.data() + 1, m - 2) == 0) return at;
            mask &= mask - 1;
        }
    }
#endif
    for (; i <= last; ++i)
        if (t[i] == needle[0] && t[i + m - 1] == needle[m - 1] &&
            std::memcmp(t + i + 1, needle.data() + 1, m - 2) == 0)
            return i;
    return size;
}

}  // namespace arv3
