#include "picture/core/count_query.h"

#include <gtest/gtest.h>

namespace picture {
namespace {

TEST(CountQuery, FromTheFirstFrom) {
    EXPECT_EQ(countQueryFor("select * from sep22d"), "Select count(*) as cnt\r\n from sep22d");
    EXPECT_EQ(countQueryFor("select f19,f11,Draw FROM t where x = 1 order by f11"),
              "Select count(*) as cnt\r\n FROM t where x = 1 order by f11");
    EXPECT_EQ(countQueryFor("select a from b From c"), "Select count(*) as cnt\r\n from b From c");
    // FROM opening a line has no blank before it.
    EXPECT_EQ(countQueryFor("select *\r\nfrom sep22d"), std::nullopt);
    EXPECT_EQ(countQueryFor("select 1"), std::nullopt);
    const std::string tail(1200, 'x');
    const auto q = countQueryFor("select * from " + tail);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->size(), std::string("Select count(*) as cnt\r\n").size() + 1000);
}

TEST(CountQuery, CountValue) {
    EXPECT_EQ(countValue("3"), 3);
    EXPECT_EQ(countValue("+12"), 12);
    EXPECT_EQ(countValue("0"), 0);
    for (const char* bad : {"", "3.5", "x", " 3", "3 ", "99999999999"})
        EXPECT_EQ(countValue(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace picture
