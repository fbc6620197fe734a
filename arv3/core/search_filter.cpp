/*
 * Thins the run's result set AVREM_1 by one field at a time, keeping the entries' order.
 * filterResult offers the text to the history first; for a filled field it then tests each entry,
 * either with a prefix compare through the reader or by searching the reader's copy for the
 * upper-cased text. Entries that pass go to AVREM_2, which REMASSIV then puts in place of AVREM_1.
 * The PLUS functions bind filterResult to one field each.
 */
#include "arv3/core/search_filter.h"

#include <string>
#include <string_view>

#include "arv3/core/substring.h"
#include "platform/text/codepage.h"

namespace arv3 {

void filterResult(SearchRun& run, SearchField f, bool INDIVIDUAL) {
    const FieldRule& rule = ruleOf(f);
    offerSearchText(run, f);
    const std::string& text = run.criteria.*rule.text;
    // Returning here also keeps needle.back() below from reading an empty string.
    if (text.empty()) return;

    // List filters compare as typed over the text's length; text filters look
    // for the upper-cased text anywhere in the upper-case copy (which a text
    // ending in blanks may reach into the field's padding of).
    const std::string needle = rule.listFilter ? text : text::upper1251(text);
    // A needle such as "AB " asks the copy to keep the padding, so that it can match a stored "AB"
    // followed by blanks.
    const bool padded = needle.back() == ' ';
    for (std::size_t i = 0; i < run.AVREM_1.size(); ++i) {
        bool keep;
        if (rule.listFilter) {
            keep = run.reader.startsWith(run.AVREM_1[i], f, needle);
        } else {
            std::string_view copy;
            // A failed copy leaves its error in run.error and returns before REMASSIV, so AVREM_1
            // is not replaced.
            if (table::Status s = run.reader.copy(f, run.AVREM_1[i].N4, padded, copy); !s) {
                run.error = s;
                return;
            }
            keep = holds(copy, needle);
        }
        if (!keep) continue;
        // Room is made for at most AVREM_1's size, which is the most a filter can keep.
        roomForOneMore(run.AVREM_2, run.AVREM_1.size());
        ALLVREMPLUS(run.AVREM_1, i, run.AVREM_2);
        if (run.capReached(INDIVIDUAL, run.AVREM_2.size())) break;
    }
    // The kept entries replace the result set, also when the cap ended the loop early.
    REMASSIV(run.AVREM_1, run.AVREM_2);
}

void PLUSNUMBER(SearchRun& run) {
    filterResult(run, SearchField::F11, false);
}
void PLUSMPK(SearchRun& run, bool INDIVIDUAL) {
    filterResult(run, SearchField::F51, INDIVIDUAL);
}
void PLUSZAGOL(SearchRun& run, bool INDIVIDUAL) {
    filterResult(run, SearchField::F54, INDIVIDUAL);
}
void PLUSREFEN(SearchRun& run, bool INDIVIDUAL) {
    filterResult(run, SearchField::F57EN, INDIVIDUAL);
}
void PLUSZAGEN(SearchRun& run, bool INDIVIDUAL) {
    filterResult(run, SearchField::F54EN, INDIVIDUAL);
}
void PLUSAUTOR(SearchRun& run, bool INDIVIDUAL) {
    filterResult(run, SearchField::F72, INDIVIDUAL);
}
void PLUSZAYAV(SearchRun& run, bool INDIVIDUAL) {
    filterResult(run, SearchField::F71, INDIVIDUAL);
}
void PLUSCOUNTRY(SearchRun& run, bool INDIVIDUAL) {
    filterResult(run, SearchField::F19, INDIVIDUAL);
}
void PLUSKOD(SearchRun& run, bool INDIVIDUAL) {
    filterResult(run, SearchField::F13, INDIVIDUAL);
}
void PLUSREFER(SearchRun& run, bool INDIVIDUAL) {
    filterResult(run, SearchField::F57, INDIVIDUAL);
}

}  // namespace arv3
