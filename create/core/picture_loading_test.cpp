/*
 * Checks that F11 is trimmed of blanks at either end, that it is zero-padded to 12 for the first
 * three names, and that a longer number is kept whole.
 */
#include "create/core/picture_loading.h"

#include <gtest/gtest.h>

namespace create {
namespace {

TEST(PictureLoading, Candidates) {
    EXPECT_EQ(pictureCandidates("RU", "2001001     "),
              (std::vector<std::string>{"RU 000002001001.tif", "RU 000002001001.gif",
                                        "RU 000002001001.jpg", "RU2001001.png"}));
    EXPECT_EQ(pictureCandidates("EP", " 1234567890123"),
              (std::vector<std::string>{"EP 1234567890123.tif", "EP 1234567890123.gif",
                                        "EP 1234567890123.jpg", "EP1234567890123.png"}));
}

}  // namespace
}  // namespace create
