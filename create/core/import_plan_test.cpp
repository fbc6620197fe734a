// The record a plan builds is the record that a blank append and one write
// per mapped field leave in the staging table.
#include "create/core/import_plan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "collection/structures.h"
#include "collection/table_creation.h"

namespace create {
namespace {

namespace fs = std::filesystem;
using sql::ColumnType;

// A row by name and by place: column k of `columns` is at place k.
struct Row : SourceRow {
    // Name, type and value of each column; the vector position is the index a plan's SourceColumn
    // carries.
    std::vector<std::tuple<std::string, ColumnType, std::string>> columns;
    // Returns the first column of exactly that name, or -1.
    int find(std::string_view c) const {
        for (std::size_t k = 0; k < columns.size(); ++k)
            if (std::get<0>(columns[k]) == c) return int(k);
        return -1;
    }
    std::optional<ColumnType> columnType(std::string_view c) const override {
        const int k = find(c);
        if (k < 0) return std::nullopt;
        return std::get<1>(columns[std::size_t(k)]);
    }
    std::string value(std::string_view c) const override {
        // An absent name gives -1, which at() rejects with std::out_of_range.
        return std::get<2>(columns.at(std::size_t(find(c))));
    }
};

// Every column of the profiles with a value of its own; some too long for
// their fields, some typed otherwise, some left out, f51_1 with blanks.
Row sourceRow(int variant) {
    Row row;
    // k counts distinct columns only, so a name shared by several profiles keeps the type and
    // value it got the first time.
    int k = 0;
    for (auto p : {ImportProfile::Vrem, ImportProfile::Norv, ImportProfile::N2013}) {
        for (const auto& m : profileColumns(p)) {
            const std::string name(m.column);
            if (row.find(name) >= 0) continue;
            // Worked for variant 0 over the Vrem order: f01 (k 0) is character text "v0" with 9000
            // x's appended, f19 (k 1) a number, f11 (k 2) long text, and f13 (k 3) is left out.
            if ((k + variant) % 7 == 3) {  // missing
                ++k;
                continue;
            }
            const ColumnType type = (k + variant) % 5 == 1   ? ColumnType::Number
                                    : (k + variant) % 5 == 2 ? ColumnType::LongText
                                                             : ColumnType::Character;
            // The blanks around the class value exercise the trim of the profile that sets it.
            std::string value = name == "f51_1" ? "  A01B 1/00 " : "v" + std::to_string(k);
            if ((k + variant) % 4 == 0) value.append(9000, 'x');
            row.columns.emplace_back(name, type, value);
            ++k;
        }
    }
    return row;
}

TEST(ImportPlan, BuildsTheRecordThatFieldWritesLeave) {
    const fs::path dir = fs::temp_directory_path() / ("import-plan-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string sp1 = (dir / "sp1.dbf").string();
    ASSERT_TRUE(collection::createEmptyTable(sp1, collection::kDocumentRecord));
    auto opened = table::Table::open(sp1);
    ASSERT_TRUE(opened);
    table::Table& staging = **opened;
    // readFields over 0..last gives every field but not the mark byte, as the comparison with
    // record.substr(1) below shows.
    const int last = int(staging.structure().size()) - 1;

    for (auto profile : {ImportProfile::Vrem, ImportProfile::Norv, ImportProfile::N2013}) {
        for (int variant = 0; variant < 4; ++variant) {
            const Row row = sourceRow(variant);
            ASSERT_TRUE(staging.append());
            for (const auto& [field, value] : mapRow(profile, row))
                ASSERT_TRUE(staging.setString(field, value));
            std::string written;
            ASSERT_TRUE(staging.readFields(0, last, written));

            auto plan = ImportPlan::make(
                profile,
                [&](std::string_view name) -> std::optional<SourceColumn> {
                    const int k = row.find(name);
                    if (k < 0) return std::nullopt;
                    return SourceColumn{k, *row.columnType(name)};
                },
                staging);
            ASSERT_TRUE(plan);
            // The value callback reads by place, the same index the lookup above handed to the
            // plan.
            const std::string& record = plan->record([&](int k) -> std::string_view {
                return std::get<2>(row.columns[std::size_t(k)]);
            });
            // Appending the plan's record and reading it back must give the same fields as the
            // record written field by field.
            ASSERT_TRUE(staging.appendRecord(record));
            std::string placed;
            ASSERT_TRUE(staging.readFields(0, last, placed));
            EXPECT_EQ(placed, written) << int(profile) << " " << variant;
            EXPECT_EQ(record.substr(1), written);
        }
    }
    // Releases the table before its directory is removed.
    opened->reset();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace create
