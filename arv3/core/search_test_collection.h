// Test collections for the search: the document table, its upper-case twin,
// the program settings and the eleven index files in a fresh folder, built
// as the builder builds them, and opened as the search program opens them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "arv3/core/search.h"

namespace arv3::testing {

// A UTF-8 literal as code page 1251 bytes.
std::string cp(std::string_view utf8);

// One document; texts in code page 1251, as the builder holds them before
// storing F54, F57, F71 and F72 in UTF-8.
struct TestDocument {
    std::string F11, F19, F13, F51_1, F51;
    std::string F54, F57, EN54, EN57, F71, F72;
    bool deleted = false;
};

// Each test gets its own folder; every table is closed and every index handle
// is released at the end.
class SearchCollectionTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the tables and the index set for `documents` (record n is
    // documents[n - 1]), config.set with STR_MAS = storedCap, and opens them
    // in work areas 1, 2 and 3.
    void build(const std::vector<TestDocument>& documents, int storedCap = 0);

    // The context of a search of the built collection on a writable disk.
    SearchContext context() const;

    // Record numbers of the shown rows, in order.
    std::vector<std::uint32_t> shownRecords() const;

    // Runs TO_SEARCH with the members below.
    SearchOutcome search(const SearchCriteria& criteria);
    SearchOutcome search(const SearchCriteria& criteria, const SearchContext& context);

    std::filesystem::path folder_;
    SearchHistory history_;
    ShownResult shown_;
};

}  // namespace arv3::testing
