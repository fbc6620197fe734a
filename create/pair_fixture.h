// Fixtures of the builder's scenario tests that change the collection pair
// as a whole: documents numbered by F11 with their twins named in F54R, read
// back record by record with their deletion marks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "create/document_rows_fixture.h"
#include "platform/kit/testing/scenario_run.h"
#include "platform/table/table.h"

namespace create::testing {

// Document `id` (F11) and its twin ("R" + id in F54R), both marked when deleted.
inline Row document(const std::string& id, bool deleted = false,
                    std::vector<std::pair<std::string, std::string>> more = {}) {
    more.insert(more.begin(), {"F11", id});
    return {std::move(more), deleted};
}
inline Row twin(const std::string& id, bool deleted = false) {
    return {{{"F54R", "R" + id}}, deleted};
}

// A pair of `stem`.db1 and `stem`.db2 holding the documents and their twins
// (named after each row's first value).
inline void writePair(const std::filesystem::path& folder, const std::string& stem,
                      const std::vector<Row>& documents) {
    std::vector<Row> twins;
    for (const Row& d : documents) twins.push_back(twin(d.values.front().second, d.deleted));
    writeTable(folder / (stem + ".db1"), collection::kDocumentRecord, documents);
    writeTable(folder / (stem + ".db2"), collection::kUpperCaseRecord, twins);
}

// One field of every record, trailing blanks cut, "*" in front of a deleted one.
inline std::vector<std::string> column(const std::filesystem::path& table,
                                       const std::string& field) {
    std::vector<std::string> rows;
    auto t = table::Table::open(table.string(), {table::Share::Shared, table::Access::ReadOnly});
    EXPECT_TRUE(t) << table << ": " << t.status().message();
    if (!t) return rows;
    for (std::uint32_t n = 1; n <= (*t)->recordCount(); ++n) {
        (*t)->goTo(n);
        rows.push_back(((*t)->deleted().value() ? "*" : "") + (*t)->getTrimmed(field).value());
    }
    return rows;
}

// The documents of base.db1 by their id field (the first of writePair's rows),
// each checked against its twin in base.db2.
inline std::vector<std::string> pairRows(const std::filesystem::path& folder,
                                         const std::string& idField = "F11") {
    std::vector<std::string> ids = column(folder / "base.db1", idField);
    std::vector<std::string> twins = column(folder / "base.db2", "F54R");
    EXPECT_EQ(ids.size(), twins.size()) << "the pair has unequal counts";
    for (std::size_t i = 0; i < std::min(ids.size(), twins.size()); ++i) {
        const bool marked = !ids[i].empty() && ids[i][0] == '*';
        const std::string id = marked ? ids[i].substr(1) : ids[i];
        EXPECT_EQ(twins[i], (marked ? "*R" : "R") + id) << "record " << i + 1;
    }
    return ids;
}

// The boxes a scenario run showed, in order ("box ICON|TITLE|TEXT").
inline std::vector<std::string> boxes(const kit::testing::ScenarioResult& res) {
    std::vector<std::string> out;
    for (const std::string& line : res.lines)
        if (line.rfind("box ", 0) == 0) out.push_back(line);
    return out;
}

// Scenario lines that build the eleven indexes through the builder's own step
// (run with CREATE_TEST_INDEX_WAIT_MS=0).
inline const char* const kBuildIndexes =
    "press Win_A Button_a12\npress Win3 BUTTON_1\n"
    "waitfor 30 Win3 LABEL_D6 Индексация завершена.\nclose Win3\n";

}  // namespace create::testing
