// The ten search fields: their lead priority, and for each the search text,
// strict flag, history list, index file, lead test and filter copy.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "arv3/core/search_criteria.h"
#include "arv3/core/search_result_set.h"

namespace arv3 {

// Field names of the document table and its upper-case twin that a search reads.
namespace field {
inline constexpr std::string_view F11 = "F11";
inline constexpr std::string_view F19 = "F19";
inline constexpr std::string_view F13 = "F13";
inline constexpr std::string_view F51 = "F51";
inline constexpr std::string_view F51_1 = "F51_1";
inline constexpr std::string_view F71 = "F71";
inline constexpr std::string_view F72 = "F72";
inline constexpr std::string_view F54 = "F54";
inline constexpr std::string_view F57 = "F57";
inline constexpr std::string_view EN54 = "EN54";
inline constexpr std::string_view EN57 = "EN57";
inline constexpr std::string_view F71R = "F71R";
inline constexpr std::string_view F72R = "F72R";
inline constexpr std::string_view F54R = "F54R";
inline constexpr std::string_view F57R = "F57R";
// Result cap of the program settings.
inline constexpr std::string_view STR_MAS = "STR_MAS";
}  // namespace field

// In lead priority order.
enum class SearchField { F57, F54, F57EN, F54EN, F72, F71, F19, F13, F11, F51 };

inline constexpr std::array<SearchField, 10> kLeadPriority = {
    SearchField::F57, SearchField::F54, SearchField::F57EN, SearchField::F54EN, SearchField::F72,
    SearchField::F71, SearchField::F19, SearchField::F13,   SearchField::F11,   SearchField::F51,
};

// The order in which filters run after the lead (only those after the lead).
inline constexpr std::array<SearchField, 10> kFilterOrder = {
    SearchField::F11,   SearchField::F51, SearchField::F57, SearchField::F54, SearchField::F57EN,
    SearchField::F54EN, SearchField::F72, SearchField::F71, SearchField::F19, SearchField::F13,
};

// How a filter copy is taken from the stored value.
enum class CopyForm {
    AsStored,   // fixed width, trailing blanks kept
    Upper,      // code page 1251 text upper-cased
    Utf8Upper,  // stored UTF-8 converted to code page 1251, then upper-cased
};

struct FieldRule {
    SearchField field;
    std::string SearchCriteria::*text;
    const bool SearchCriteria::*strict;  // nullptr: the lead test always applies
    ValueList SearchHistory::*history;   // nullptr: a catalogue list, never added to
    std::string_view combo;              // combo box that shows the history list
    std::string_view indexFile;          // all-IPC mode: allIpcIndexFile
    std::string_view allIpcIndexFile;
    bool testOnUpperCase;        // the lead test reads the upper-case table
    std::string_view testField;  // all-IPC mode: allIpcTestField
    std::string_view allIpcTestField;
    bool listFilter;  // prefix filter (else substring filter)
    EntryCopy copy;
    std::string_view copyField;
    CopyForm copyForm;
};

// The rule of one field.
const FieldRule& ruleOf(SearchField f);

// The index file a lead search of the field reads (F51 in all-IPC mode, when
// SHOW0MPK is off, its own).
std::string_view leadIndexFile(SearchField f, const SearchCriteria& criteria);

// Position of a field in the lead priority (0 for 57).
int priorityOf(SearchField f);

}  // namespace arv3
