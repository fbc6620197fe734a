/*
 * Checks profile choice, the fields each profile fills, the three column rules, trimming and
 * missingColumn against a fake row backed by a map. Each test starts from fullRow, which holds
 * every column of every profile as character text. It then changes types or erases columns to
 * reach one rule at a time.
 */
#include "create/core/import_profiles.h"

#include <gtest/gtest.h>

#include <map>

namespace create {
namespace {

using sql::ColumnType;

class FakeRow : public SourceRow {
  public:
    // Keyed by exact name, so lookups here are case-sensitive; value() throws for a name not in
    // the map.
    std::map<std::string, std::pair<ColumnType, std::string>> columns;
    std::optional<ColumnType> columnType(std::string_view c) const override {
        const auto it = columns.find(std::string(c));
        if (it == columns.end()) return std::nullopt;
        return it->second.first;
    }
    std::string value(std::string_view c) const override {
        return columns.at(std::string(c)).second;
    }
};

// Every column of every profile, as character text "v-<column>".
FakeRow fullRow() {
    FakeRow row;
    for (auto p : {ImportProfile::Vrem, ImportProfile::Norv, ImportProfile::N2013})
        for (const auto& m : profileColumns(p))
            row.columns[std::string(m.column)] = {ColumnType::Character,
                                                  "v-" + std::string(m.column)};
    return row;
}

// Collected by field name; each profile's field names are distinct, so the map size equals the
// number of pairs.
std::map<std::string, std::string> mapped(ImportProfile p, const SourceRow& row) {
    std::map<std::string, std::string> out;
    for (auto& [field, value] : mapRow(p, row)) out[std::string(field)] = value;
    return out;
}

TEST(ImportProfiles, ChosenByTheBeginningOfTheDatabaseNameCaseSensitively) {
    struct Case {
        const char* database;
        ImportProfile profile;
    } const cases[] = {
        {"vrem", ImportProfile::Vrem},   {"vrem2", ImportProfile::Vrem},
        {"norv", ImportProfile::Norv},   {"norvX", ImportProfile::Norv},
        {"n2013", ImportProfile::N2013}, {"n2013b", ImportProfile::N2013},
        {"VREM", ImportProfile::None},   {"", ImportProfile::None},
        {"n201", ImportProfile::None},   {" vrem", ImportProfile::None},
    };
    // "n201" is one character short of a prefix, " vrem" starts with a blank and "VREM" differs in
    // case, so each of them selects none.
    for (const auto& c : cases) EXPECT_EQ(chooseProfile(c.database), c.profile) << c.database;
}

TEST(ImportProfiles, FieldsFilledByEachProfile) {
    const FakeRow row = fullRow();
    // 27, 27 and 18 are the lengths of the three tables: with every column present as character
    // text, every rule copies.
    EXPECT_EQ(mapped(ImportProfile::Vrem, row).size(), 27u);
    EXPECT_EQ(mapped(ImportProfile::Norv, row).size(), 27u);
    const auto n2013 = mapped(ImportProfile::N2013, row);
    EXPECT_EQ(n2013.size(), 18u);
    for (const char* notFilled :
         {"EN54", "EN57", "DE54", "DE57", "FR54", "FR57", "LANG4", "L4_54", "L4_57"})
        EXPECT_EQ(n2013.count(notFilled), 0u) << notFilled;
    EXPECT_EQ(n2013.at("F01"), "v-f01");
    // Field names need not match column names: column f57xx fills field L4_57.
    EXPECT_EQ(mapped(ImportProfile::Norv, row).at("L4_57"), "v-f57xx");
    EXPECT_TRUE(mapRow(ImportProfile::None, row).empty());
}

TEST(ImportProfiles, NonCharacterOrMissingColumnsByRule) {
    FakeRow row = fullRow();
    // Traced through the rules: f11 as a number is skipped by Vrem (IfCharacter) but copied by
    // Norv (Always); f57 as long text is skipped by both; f71 as a number is copied only by N2013
    // (WhenPresent).
    row.columns["f11"] = {ColumnType::Number, "123"};
    row.columns["f40"] = {ColumnType::Date, "2001-02-03"};
    row.columns["f57"] = {ColumnType::LongText, "long"};
    row.columns["f71"] = {ColumnType::Number, "7"};
    row.columns.erase("f99");
    const auto vrem = mapped(ImportProfile::Vrem, row);
    for (const char* empty : {"F11", "F40", "F57", "F71", "F99"})
        EXPECT_EQ(vrem.count(empty), 0u) << empty;
    const auto norv = mapped(ImportProfile::Norv, row);
    EXPECT_EQ(norv.at("F11"), "123");  // always
    EXPECT_EQ(norv.count("F57"), 0u);  // if character
    const auto n2013 = mapped(ImportProfile::N2013, row);
    EXPECT_EQ(n2013.at("F71"), "7");  // when present, whatever its type
    // With f72 and f99 gone, N2013 still lacks no Always column, because f72 is WhenPresent and
    // f99 IfCharacter.
    row.columns.erase("f72");
    EXPECT_EQ(mapped(ImportProfile::N2013, row).count("F72"), 0u);
    EXPECT_FALSE(missingColumn(ImportProfile::N2013, row));
}

TEST(ImportProfiles, OnlyVremTrimsTheFirstClass) {
    FakeRow row = fullRow();
    // Only kVrem sets trim on f51_1; the other profiles keep the blanks.
    row.columns["f51_1"] = {ColumnType::Character, "  A01B 1/00  "};
    EXPECT_EQ(mapped(ImportProfile::Vrem, row).at("F51_1"), "A01B 1/00");
    EXPECT_EQ(mapped(ImportProfile::Norv, row).at("F51_1"), "  A01B 1/00  ");
    EXPECT_EQ(mapped(ImportProfile::N2013, row).at("F51_1"), "  A01B 1/00  ");
}

TEST(ImportProfiles, MissingColumnOnlyForColumnsCopiedWithoutATest) {
    FakeRow row = fullRow();
    row.columns.erase("f21");  // if character in norv, always in n2013
    // Vrem has no Always entry at all, and in Norv f21 is IfCharacter, so neither reports it.
    EXPECT_FALSE(missingColumn(ImportProfile::Vrem, row));
    EXPECT_FALSE(missingColumn(ImportProfile::Norv, row));
    EXPECT_EQ(missingColumn(ImportProfile::N2013, row), "f21");
    // f54en is Always in Norv and does not appear in N2013's table.
    row.columns.erase("f54en");
    EXPECT_EQ(missingColumn(ImportProfile::Norv, row), "f54en");
}

}  // namespace
}  // namespace create
