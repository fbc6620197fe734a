// For tests: the collection's eleven index files written as the builder writes
// them (buffer 10, case folding, filter 2, the key size of each file), one
// trimmed field text per table record.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "collection/files.h"
#include "hsx/hsx.h"
#include "platform/table/table.h"

namespace arv3::testing {

struct IndexSpec {
    std::string_view file;
    bool upperCaseTable;  // over base.db2, else base.db1
    std::string_view field;
    int keySize;
};

inline constexpr IndexSpec kIndexes[] = {
    {collection::files::kIndexF11, false, "F11", 1},
    {collection::files::kIndexF13, false, "F13", 1},
    {collection::files::kIndexF19, false, "F19", 1},
    {collection::files::kIndexF51, false, "F51", 1},
    {collection::files::kIndexF511, false, "F51_1", 1},
    {collection::files::kIndexEN54, false, "EN54", 3},
    {collection::files::kIndexEN57, false, "EN57", 3},
    {collection::files::kIndexF71, true, "F71R", 3},
    {collection::files::kIndexF72, true, "F72R", 3},
    {collection::files::kIndexF54, true, "F54R", 3},
    {collection::files::kIndexF57, true, "F57R", 3},
};

// Writes `file` over every record of `t`.
inline void writeIndex(const IndexSpec& spec, table::Table& t, const std::string& file) {
    int h = hsx::HS_CREATE(file, 10, spec.keySize, true, 2);
    ASSERT_GE(h, 0) << file;
    ASSERT_EQ(hsx::HS_CLOSE(h), 1);
    h = hsx::HS_OPEN(file, 10, 1);
    ASSERT_GE(h, 0) << file;
    for (std::uint32_t n = 1; n <= t.recordCount(); ++n) {
        t.goTo(n);
        auto value = t.getString(spec.field);
        ASSERT_TRUE(value.isOk()) << value.status().message();
        std::string_view text = *value;
        const std::size_t begin = text.find_first_not_of(' ');
        text = begin == std::string_view::npos
                   ? std::string_view()
                   : text.substr(begin, text.find_last_not_of(' ') - begin + 1);
        ASSERT_EQ(hsx::HS_ADD(h, text), static_cast<int>(n)) << file;
    }
    ASSERT_EQ(hsx::HS_CLOSE(h), 1);
}

// All eleven files in `folder` (with its trailing separator, or empty for the
// current folder).
inline void writeIndexes(table::Table& documents, table::Table& upperCase,
                         const std::string& folder = "") {
    for (const IndexSpec& spec : kIndexes)
        writeIndex(spec, spec.upperCaseTable ? upperCase : documents,
                   folder + std::string(spec.file));
}

}  // namespace arv3::testing
