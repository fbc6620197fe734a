#include "arv3/core/search_value_list.h"

#include <gtest/gtest.h>

namespace arv3 {
namespace {

struct OfferCase {
    const char* name;
    ValueList before;
    const char* text;
    ValueList after;
};

class OfferTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferTest, AppendsUnlessAnEntryBeginsWithTheText) {
    const OfferCase& c = GetParam();
    ValueList list = c.before;
    EXPECT_EQ(offerToValueList(list, c.text), c.after.size() > c.before.size());
    EXPECT_EQ(list, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OfferTest,
    ::testing::Values(OfferCase{"NewText", {""}, "ABC", {"", "ABC"}},
                      OfferCase{"SameText", {"", "ABC"}, "ABC", {"", "ABC"}},
                      OfferCase{"ShorterAfterLonger", {"", "ABCD"}, "ABC", {"", "ABCD"}},
                      OfferCase{"LongerAfterShorter", {"", "ABC"}, "ABCD", {"", "ABC", "ABCD"}},
                      OfferCase{"NotAPrefix", {"", "XABC"}, "ABC", {"", "XABC", "ABC"}},
                      OfferCase{"EmptyJoinsNoEntry", {}, "", {""}},
                      OfferCase{"EmptyWithEntries", {"ABC"}, "", {"ABC"}},
                      OfferCase{"CaseMatters", {"", "abc"}, "ABC", {"", "abc", "ABC"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace arv3
