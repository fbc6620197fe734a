/*
 * Holds three fixed column-to-field mapping tables and answers questions from them. chooseProfile
 * picks a table by database-name prefix, profileColumns hands out its entries in table order,
 * missingColumn looks for absent columns among those marked Always, and mapRow turns one source
 * row into (field, value) pairs. The row is read only through SourceRow, and a value is fetched
 * only after columnType has found the column. The returned field views point at string literals
 * and stay valid for the program's life.
 */
#include "create/core/import_profiles.h"

#include "create/core/scan_support.h"

namespace create {
namespace {

using enum ColumnRule;

// Every entry is IfCharacter, so this profile has no column that missingColumn can report; only
// f51_1 is trimmed.
constexpr ColumnMapping kVrem[] = {
    {"f01", "F01", IfCharacter},     {"f19", "F19", IfCharacter},
    {"f11", "F11", IfCharacter},     {"f13", "F13", IfCharacter},
    {"f40", "F40", IfCharacter},     {"f21", "F21", IfCharacter},
    {"f22", "F22", IfCharacter},     {"f30", "F30", IfCharacter},
    {"f51", "F51", IfCharacter},     {"f51_1", "F51_1", IfCharacter, true},
    {"f52", "F52", IfCharacter},     {"f54", "F54", IfCharacter},
    {"f57", "F57", IfCharacter},     {"f71", "F71", IfCharacter},
    {"f72", "F72", IfCharacter},     {"f54en", "EN54", IfCharacter},
    {"f57en", "EN57", IfCharacter},  {"f54de", "DE54", IfCharacter},
    {"f57de", "DE57", IfCharacter},  {"f54fr", "FR54", IfCharacter},
    {"f57fr", "FR57", IfCharacter},  {"lang4", "LANG4", IfCharacter},
    {"f54xx", "L4_54", IfCharacter}, {"f57xx", "L4_57", IfCharacter},
    {"f98", "F98", IfCharacter},     {"f99", "F99", IfCharacter},
    {"d", "D", IfCharacter},
};

// Holds the same 27 columns and fields as kVrem, with a mix of Always and IfCharacter rules and no
// trimming.
constexpr ColumnMapping kNorv[] = {
    {"f01", "F01", Always},          {"f19", "F19", Always},      {"f11", "F11", Always},
    {"f13", "F13", Always},          {"f40", "F40", Always},      {"f21", "F21", IfCharacter},
    {"f22", "F22", IfCharacter},     {"f30", "F30", Always},      {"f51", "F51", Always},
    {"f51_1", "F51_1", IfCharacter}, {"f52", "F52", IfCharacter}, {"f54", "F54", IfCharacter},
    {"f57", "F57", IfCharacter},     {"f71", "F71", Always},      {"f72", "F72", Always},
    {"f54en", "EN54", Always},       {"f57en", "EN57", Always},   {"f54de", "DE54", Always},
    {"f57de", "DE57", Always},       {"f54fr", "FR54", Always},   {"f57fr", "FR57", Always},
    {"lang4", "LANG4", IfCharacter}, {"f54xx", "L4_54", Always},  {"f57xx", "L4_57", Always},
    {"f98", "F98", IfCharacter},     {"f99", "F99", IfCharacter}, {"d", "D", IfCharacter},
};

// Has no language columns; f71 and f72 are taken whatever their type, but only when present.
constexpr ColumnMapping kN2013[] = {
    {"f01", "F01", Always},      {"f19", "F19", Always},      {"f11", "F11", Always},
    {"f13", "F13", Always},      {"f40", "F40", Always},      {"f21", "F21", Always},
    {"f22", "F22", Always},      {"f30", "F30", Always},      {"f51", "F51", Always},
    {"f51_1", "F51_1", Always},  {"f52", "F52", Always},      {"f54", "F54", Always},
    {"f57", "F57", Always},      {"f71", "F71", WhenPresent}, {"f72", "F72", WhenPresent},
    {"f98", "F98", IfCharacter}, {"f99", "F99", IfCharacter}, {"d", "D", IfCharacter},
};

}  // namespace

ImportProfile chooseProfile(std::string_view database) {
    // No prefix here begins another, so at most one test can match and their order decides
    // nothing.
    if (database.starts_with("vrem")) return ImportProfile::Vrem;
    if (database.starts_with("norv")) return ImportProfile::Norv;
    if (database.starts_with("n2013")) return ImportProfile::N2013;
    return ImportProfile::None;
}

std::span<const ColumnMapping> profileColumns(ImportProfile profile) {
    switch (profile) {
        case ImportProfile::Vrem:
            return kVrem;
        case ImportProfile::Norv:
            return kNorv;
        case ImportProfile::N2013:
            return kN2013;
        case ImportProfile::None:
            break;
    }
    // None yields an empty span, so mapRow gives no pairs and missingColumn gives nullopt.
    return {};
}

std::optional<std::string_view> missingColumn(ImportProfile profile, const SourceRow& row) {
    for (const auto& m : profileColumns(profile))
        if (m.rule == Always && !row.columnType(m.column)) return m.column;
    return std::nullopt;
}

std::vector<std::pair<std::string_view, std::string>> mapRow(ImportProfile profile,
                                                             const SourceRow& row) {
    std::vector<std::pair<std::string_view, std::string>> out;
    for (const auto& m : profileColumns(profile)) {
        const auto type = row.columnType(m.column);
        // An absent Always column is skipped here like any other; only missingColumn reports it.
        if (!type) continue;
        if (m.rule == IfCharacter && *type != sql::ColumnType::Character) continue;
        std::string value = row.value(m.column);
        // The trimmed view into value is turned into a new string before it replaces value.
        if (m.trim) value = std::string(trimBlanks(value));
        out.emplace_back(m.field, std::move(value));
    }
    return out;
}

}  // namespace create
