#include "platform/codesign/appended_signature.h"

#include <gtest/gtest.h>

namespace codesign {
namespace {

TEST(AppendedSignature, TrailerSplitsBack) {
    const std::string der = "0\x82\x01\x02signature";
    const std::string file = "#!/bin/sh\nexit 0\n" + signatureTrailer(der);
    EXPECT_EQ(file.size(), 17 + der.size() + 12 + 28);
    const auto parts = splitSignedFile(file);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->content, "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(parts->signature, der);
    // A signature over nothing: the whole file is signature.
    const auto bare = splitSignedFile(signatureTrailer(der));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->content.empty());
}

TEST(AppendedSignature, BrokenTrailersAreRefused) {
    const std::string good = "content" + signatureTrailer("DER");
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
    for (const Case& c : cases) {
        std::string broken = good;
        broken[c.at] = c.byte;
        EXPECT_FALSE(splitSignedFile(broken)) << c.why;
    }
    EXPECT_FALSE(splitSignedFile(good + "appended later"));
    EXPECT_FALSE(splitSignedFile(std::string(kSignatureMarker)));
    EXPECT_FALSE(splitSignedFile(""));
}

}  // namespace
}  // namespace codesign
