/*
 * Checks that signatureTrailer and signedLayout round-trip, and that each kind of damaged,
 * misplaced or too-short trailer makes signedLayout refuse the file.
 */
#include "platform/codesign/appended_signature.h"

#include <gtest/gtest.h>

namespace codesign {
namespace {

// The layout of a whole file's bytes.
std::optional<SignedLayout> layoutOf(std::string_view file) {
    // A file shorter than a trailer passes all its bytes, which signedLayout then refuses by their
    // size.
    const std::size_t tail = std::min(file.size(), kSignatureTrailerSize);
    return signedLayout(file.size(), file.substr(file.size() - tail));
}

TEST(AppendedSignature, TrailerSplitsBack) {
    const std::string der = "0\x82\x01\x02signature";
    const std::string file = "#!/bin/sh\nexit 0\n" + signatureTrailer(der);
    // 17 content bytes, 13 of signature, 12 of block and 28 of marker.
    EXPECT_EQ(file.size(), 17 + der.size() + 12 + 28);
    const auto parts = layoutOf(file);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->contentSize, 17u);
    EXPECT_EQ(parts->signatureSize, der.size());
    // A signature over nothing: the whole file is signature.
    const auto bare = layoutOf(signatureTrailer(der));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->contentSize, 0u);
}

TEST(AppendedSignature, BrokenTrailersAreRefused) {
    const std::string good = "content" + signatureTrailer("DER");
    // Offset of the block's first byte; the signature "DER" gives a length of 3 in the block's
    // last byte.
    const std::size_t block = good.size() - kSignatureMarker.size() - kSignatureBlockSize;
    struct Case {
        const char* why;
        std::size_t at;
        char byte;
    } const cases[] = {
        {"id type not CMS", block + 2, 1},        {"algorithm set", block + 0, 4},
        {"signer length set", block + 3, 1},      {"padding set", block + 7, 1},
        {"length past the start", block + 10, 1}, {"length zero", block + 11, 0},
        {"marker changed", good.size() - 2, 'X'},
    };
    // For the length cases, byte 10 set to 1 gives 259, more than the 10 bytes before the trailer,
    // and byte 11 set to 0 gives 0.
    for (const Case& c : cases) {
        std::string broken = good;
        broken[c.at] = c.byte;
        EXPECT_FALSE(layoutOf(broken)) << c.why;
    }
    // Room for a signature past the limit makes no difference.
    std::string large = std::string(kSignatureSizeLimit + 1, 'x') + good;
    // The length becomes 0x010003, above the limit, though the 65547 bytes before the trailer
    // could hold it.
    large[large.size() - kSignatureTrailerSize + 9] = 1;
    EXPECT_FALSE(layoutOf(large));
    EXPECT_FALSE(layoutOf(good + "appended later"));
    EXPECT_FALSE(layoutOf(std::string(kSignatureMarker)));
    EXPECT_FALSE(layoutOf(""));
    EXPECT_FALSE(signedLayout(good.size(), std::string_view(good).substr(1)));
}

}  // namespace
}  // namespace codesign
