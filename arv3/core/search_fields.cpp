/*
 * Holds one rule per search field in a table laid out in SearchField order, and answers lookups
 * into it: ruleOf indexes the table by the enum's value, leadIndexFile picks the index file a lead
 * search opens, and priorityOf returns that same value as the lead priority. The table's rows must
 * stay in the enum's order, since nothing else maps a field to its row. The four fields with no
 * strict flag (country, kind code, number, IPC) are prefix filters copied as stored. Of the six
 * text fields, all but the two English ones test the upper-case table.
 */
#include "arv3/core/search_fields.h"

#include "collection/files.h"

namespace arv3 {

namespace {

namespace files = collection::files;
using C = SearchCriteria;
using H = SearchHistory;
using enum SearchField;

// Indexed by SearchField.
const FieldRule kRules[] = {
    {F57,
     &C::CF57,
     &C::L_SC_F57,
     &H::AS_F57,
     "cmb_7",
     files::kIndexF57,
     {},
     true,
     field::F57R,
     {},
     false,
     EntryCopy::AVREM57,
     field::F57,
     CopyForm::Utf8Upper},
    {F54,
     &C::CF54,
     &C::L_SC_F54,
     &H::AS_F54,
     "cmb_6",
     files::kIndexF54,
     {},
     true,
     field::F54R,
     {},
     false,
     EntryCopy::AVREM54,
     field::F54,
     CopyForm::Utf8Upper},
    {F57EN,
     &C::CF57EN,
     &C::L_SC_F57EN,
     &H::AS_F57EN,
     "cmb_9",
     files::kIndexEN57,
     {},
     false,
     field::EN57,
     {},
     false,
     EntryCopy::AVREM57EN,
     field::EN57,
     CopyForm::Upper},
    {F54EN,
     &C::CF54EN,
     &C::L_SC_F54EN,
     &H::AS_F54EN,
     "cmb_8",
     files::kIndexEN54,
     {},
     false,
     field::EN54,
     {},
     false,
     EntryCopy::AVREM54EN,
     field::EN54,
     CopyForm::Upper},
    {F72,
     &C::CF72,
     &C::L_SC_F72,
     &H::AS_F72,
     "cmb_5",
     files::kIndexF72,
     {},
     true,
     field::F72R,
     {},
     false,
     EntryCopy::AVREM72,
     field::F72,
     CopyForm::Utf8Upper},
    {F71,
     &C::CZAYAV,
     &C::L_SC_MPG,
     &H::AZAYAV,
     "cmb_4",
     files::kIndexF71,
     {},
     true,
     field::F71R,
     {},
     false,
     EntryCopy::AVREM71,
     field::F71,
     CopyForm::Utf8Upper},
    {F19,
     &C::CCOUNTRY,
     nullptr,
     nullptr,
     {},
     files::kIndexF19,
     {},
     false,
     field::F19,
     {},
     true,
     EntryCopy::AVREM19,
     field::F19,
     CopyForm::AsStored},
    {F13,
     &C::CF13,
     nullptr,
     nullptr,
     {},
     files::kIndexF13,
     {},
     false,
     field::F13,
     {},
     true,
     EntryCopy::AVREM13,
     field::F13,
     CopyForm::AsStored},
    {F11,
     &C::CNUMDOC,
     nullptr,
     &H::ANUMDOC,
     "cmb_2",
     files::kIndexF11,
     {},
     false,
     field::F11,
     {},
     true,
     EntryCopy::AVREM11,
     field::F11,
     CopyForm::AsStored},
    // The IPC filter compares the first IPC in either mode.
    {F51,
     &C::CS_MPK,
     nullptr,
     nullptr,
     {},
     files::kIndexF511,
     files::kIndexF51,
     false,
     field::F51_1,
     field::F51,
     true,
     EntryCopy::AVREM511,
     field::F51_1,
     CopyForm::AsStored},
};

}  // namespace

// f must be one of the ten enumerators; its value, from 0 for F57 to 9 for F51, is its row in
// kRules.
const FieldRule& ruleOf(SearchField f) {
    return kRules[static_cast<int>(f)];
}

// Only the F51 rule has an allIpcIndexFile, so only F51 can switch; for example, F51 opens
// files::kIndexF511 with SHOW0MPK on and files::kIndexF51 with it off.
std::string_view leadIndexFile(SearchField f, const SearchCriteria& criteria) {
    const FieldRule& rule = ruleOf(f);
    return f == SearchField::F51 && !criteria.SHOW0MPK ? rule.allIpcIndexFile : rule.indexFile;
}

// The enum value is the priority because SearchField is declared in kLeadPriority order; for
// example, F72 gives 4 and F51 gives 9.
int priorityOf(SearchField f) {
    return static_cast<int>(f);
}

}  // namespace arv3
