/*
 * Runs a search of the open collection: planSearch picks the lead field and the filters that
 * follow it, leadIndexBox can stop the search before any table is read, and runPhases runs each
 * phase in order over one SearchRun holding the tables, the cap, the cache and two result sets.
 * TO_SEARCH then replaces the shown grid, NLENMAS and ATEXT, or empties the grid when nothing was
 * found. Result sets come from the cache's spares and go back to it, so repeated searches reuse
 * their storage.
 */
#include "arv3/core/search.h"

#include <utility>

#include "arv3/core/document_rows.h"
#include "arv3/core/lead_index.h"
#include "arv3/core/search_candidates.h"
#include "arv3/core/search_filter.h"
#include "arv3/core/search_lead.h"
#include "arv3/core/search_run.h"
#include "arv3/core/search_value_list.h"
#include "arv3/core/trim.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace arv3 {

namespace {

using text::utf8ToCp1251;

bool filled(const SearchCriteria& c, SearchField f) {
    // The rule of the field holds a pointer to the criteria member that stores its text; an empty
    // text means the field takes no part.
    return !(c.*ruleOf(f).text).empty();
}

void runLead(SearchRun& run, SearchField f, bool INDIVIDUAL) {
    switch (f) {
        case SearchField::F57:
            // Each field has its own lead search; the number lead F11 takes no cap flag.
            return VFGREFER2(run, INDIVIDUAL);
        case SearchField::F54:
            return VFGZAGOL2(run, INDIVIDUAL);
        case SearchField::F57EN:
            return VFGREF2EN(run, INDIVIDUAL);
        case SearchField::F54EN:
            return VFGZAG2EN(run, INDIVIDUAL);
        case SearchField::F72:
            return VFGAUTOR2(run, INDIVIDUAL);
        case SearchField::F71:
            return VFGZAYAV2(run, INDIVIDUAL);
        case SearchField::F19:
            return VFGCOUNTRY2(run, INDIVIDUAL);
        case SearchField::F13:
            return VFGKOD2(run, INDIVIDUAL);
        case SearchField::F11:
            return VFGNUMBER2(run);
        case SearchField::F51:
            return VFGMPK2(run, INDIVIDUAL);
    }
}

void runFilter(SearchRun& run, SearchField f, bool INDIVIDUAL) {
    switch (f) {
        case SearchField::F57:
            // The filters mirror the lead searches field for field, F11 again without a cap flag.
            return PLUSREFER(run, INDIVIDUAL);
        case SearchField::F54:
            return PLUSZAGOL(run, INDIVIDUAL);
        case SearchField::F57EN:
            return PLUSREFEN(run, INDIVIDUAL);
        case SearchField::F54EN:
            return PLUSZAGEN(run, INDIVIDUAL);
        case SearchField::F72:
            return PLUSAUTOR(run, INDIVIDUAL);
        case SearchField::F71:
            return PLUSZAYAV(run, INDIVIDUAL);
        case SearchField::F19:
            return PLUSCOUNTRY(run, INDIVIDUAL);
        case SearchField::F13:
            return PLUSKOD(run, INDIVIDUAL);
        case SearchField::F11:
            return PLUSNUMBER(run);
        case SearchField::F51:
            return PLUSMPK(run, INDIVIDUAL);
    }
}

SearchBox errorBox(const table::Status& status) {
    // A stop box without sound, carrying the table error's message after the Russian text.
    return {"STOP_ICO", utf8ToCp1251("Ошибка"),
            utf8ToCp1251("Не удается прочитать базу данных: " + status.message()), false};
}

table::Result<int> takeCap(const SearchContext& context) {
    // On a read-only medium the settings table is not consulted at all.
    if (context.readOnlyMedium) return context.NSTRMAS;
    if (context.tables.settings == nullptr) {
        return table::Status::error(table::StatusCode::NotFound,
                                    "the program settings are not open");
    }
    // A missing settings table or an unreadable STR_MAS becomes a table error, which ends the
    // search with a stop box.
    auto cap = context.tables.settings->getNumber(field::STR_MAS);
    if (!cap) return cap.status();
    return static_cast<int>(*cap);
}

// The rows of a found result into Grid_1. The export rows of the last list
// go first: the rows of a long list are held in as few copies at a time as
// can be.
void showFound(const ResultSet& result, ShownResult& shown) {
    SORTMATRIX(static_cast<int>(result.size()), false, shown);
    // Swapping with an empty vector frees ATEXT's storage, which clear() would keep, so the old
    // export rows are gone before the new grid rows are built.
    std::vector<ExportRow>().swap(shown.ATEXT);
    shown.Grid_1.clear();
    shown.Grid_1.reserve(result.size());
    for (const ResultEntry& e : result) shown.Grid_1.push_back(resultRowOf(e));
}

}  // namespace

SearchTables SearchTables::fromWorkAreas() {
    const auto& areas = table::WorkAreas::instance();
    return {areas.at(kDocumentArea), areas.at(kUpperCaseArea), areas.at(kSettingsArea)};
}

std::string searchingLabel() {
    return utf8ToCp1251("Идет поиск...");
}

std::string nothingFoundLabel() {
    return utf8ToCp1251("Ничего не найдено.");
}

std::string shownLabel(int count) {
    return utf8ToCp1251("Показано документов: ") + std::to_string(count);
}

std::vector<SearchPhase> planSearch(const SearchCriteria& criteria) {
    std::vector<SearchPhase> phases;
    const SearchField* lead = nullptr;
    // The lead is the first filled field in kLeadPriority order; nothing filled gives no phases.
    for (const SearchField& f : kLeadPriority) {
        if (filled(criteria, f)) {
            lead = &f;
            break;
        }
    }
    if (lead == nullptr) return phases;
    const int leadPriority = priorityOf(*lead);
    bool laterFilled = false;
    for (SearchField f : kLeadPriority) {
        // Any filled field ranked after the lead means filters must follow.
        if (priorityOf(f) > leadPriority && filled(criteria, f)) laterFilled = true;
    }
    const bool numberLead = *lead == SearchField::F11;
    // The lead is capped when it runs alone, and the number lead always; so with F11 as lead and a
    // later field filled, the lead is still capped.
    phases.push_back({*lead, true, !laterFilled || numberLead});
    if (!laterFilled) return phases;
    for (SearchField f : kFilterOrder) {
        // Every field after the lead gets a filter, filled or not; only the F11 filter, and the
        // F51 filter behind an F11 lead, run uncapped.
        if (priorityOf(f) <= leadPriority) continue;
        const bool uncapped = f == SearchField::F11 || (f == SearchField::F51 && numberLead);
        phases.push_back({f, false, !uncapped});
    }
    return phases;
}

void offerSearchText(SearchRun& run, SearchField f) {
    const FieldRule& rule = ruleOf(f);
    // Fields without a history list offer nothing.
    if (rule.history == nullptr) return;
    const std::string& text = run.criteria.*rule.text;
    // A combo refresh is queued only when the list accepted the text, in the order the lists grew.
    if (offerToValueList(run.history.*rule.history, text)) {
        run.combos.push_back({rule.combo, text});
    }
}

namespace {

// Runs the phases over the open tables; the result set and the grown lists
// are left in `result` and `combos`, a table failure is returned.
table::Status runPhases(const SearchCriteria& criteria, SearchHistory& history,
                        const SearchContext& context, const std::vector<SearchPhase>& phases,
                        ResultSet& result, std::vector<ComboRefresh>& combos) {
    // The cap is read even with no phases, so a settings failure still reports when no field is
    // filled.
    auto cap = takeCap(context);
    if (!cap) return cap.status();
    if (phases.empty()) return table::Status::ok();
    if (context.tables.documents == nullptr) {
        return table::Status::error(table::StatusCode::NotFound, "the documents are not open");
    }
    // Only the copies a filter of this search compares are read.
    std::vector<SearchField> copies;
    for (const SearchPhase& p : phases) {
        if (!p.lead && filled(criteria, p.field)) copies.push_back(p.field);
    }
    // A search reads a few fields of records all over the tables.
    context.tables.documents->adviseScatteredReads();
    // Only the document table is required; the upper-case table may be absent.
    if (context.tables.upperCase != nullptr) context.tables.upperCase->adviseScatteredReads();
    SearchCache own{0};  // keeps nothing: the values go with this search
    // Without a program-wide cache, the local one has a budget of 0, so SearchCache::take refuses
    // each text and nothing is kept.
    SearchCache& cache = context.cache != nullptr ? *context.cache : own;
    cache.attach(*context.tables.documents, context.tables.upperCase);
    auto reader = EntryReader::prepare(*context.tables.documents, copies, &cache);
    if (!reader) return reader.status();

    SearchRun run{
        criteria, history, context.BASEDIR,    *context.tables.documents, context.tables.upperCase,
        *cap,     cache,   std::move(*reader), cache.takeSet(),           cache.takeSet(),
        {},       {}};
    run.narrowing = narrowingFilters(phases, criteria, *cap);
    // The filters read copies by record number: the document table is left
    // where the lead search left it.
    std::uint32_t leadLeft = 0;
    for (const SearchPhase& p : phases) {
        if (p.lead) {
            runLead(run, p.field, p.capped);
            leadLeft = run.documents.recNo();
        } else {
            runFilter(run, p.field, p.capped);
        }
        // The first failing phase ends the run; the later phases do not run.
        if (!run.error.isOk()) break;
    }
    if (leadLeft != 0) run.documents.goTo(leadLeft);
    combos = std::move(run.combos);
    // After an error the set built so far goes back to the cache, so the result stays empty and
    // the search counts as nothing found.
    if (run.error.isOk())
        result = std::move(run.AVREM_1);
    else
        cache.giveBack(std::move(run.AVREM_1));
    // The second set is always returned to the cache.
    cache.giveBack(std::move(run.AVREM_2));
    return run.error;
}

}  // namespace

SearchOutcome TO_SEARCH(const SearchCriteria& criteria, SearchHistory& history, ShownResult& shown,
                        const SearchContext& context) {
    SearchOutcome outcome;
    if (context.LBLOCK) return outcome;
    outcome.ran = true;
    if (context.showLabel) context.showLabel(searchingLabel());

    ResultSet result;
    // An index that does not fit the collection is named, not read.
    const std::vector<SearchPhase> phases = planSearch(criteria);
    // The index check needs a lead, so with no phases it is skipped.
    const std::optional<SearchBox> unfit =
        phases.empty() ? std::nullopt : leadIndexBox(phases.front().field, criteria, context);
    if (unfit) outcome.boxes.push_back(*unfit);
    // An unfit index replaces the run with its own stop box rather than adding a table error.
    table::Status error =
        unfit ? table::Status::ok()
              : runPhases(criteria, history, context, phases, result, outcome.combos);
    if (!error.isOk()) outcome.boxes.push_back(errorBox(error));

    const bool found = !result.empty();
    if (found) {
        showFound(result, shown);
        outcome.LABEL_ALLDOC = shownLabel(static_cast<int>(result.size()));
    } else {
        shown.Grid_1.clear();
        // When nothing is found, ATEXT keeps the last list's export rows.
        SORTMATRIX(0, false, shown);
        outcome.LABEL_ALLDOC = nothingFoundLabel();
    }
    // giveBack keeps a set only if its capacity is within kSpareEntries, and then only among the
    // two roomiest spares.
    if (context.cache != nullptr) context.cache->giveBack(std::move(result));
    // The set is now empty, so the swap only releases whatever storage it still holds, before
    // ATEXT is rebuilt.
    ResultSet().swap(result);  // a long set is not kept
    // ATEXT is rebuilt from the grid only after the result set's storage is gone.
    if (found) shown.ATEXT = exportRowsOf(shown.Grid_1);
    return outcome;
}

ResultRow resultRowOf(const ResultEntry& entry) {
    // Only N3 is trimmed at the right and copied into its own string.
    return {entry.N1, entry.N2, std::string(trimRight(entry.N3)), entry.N4};
}

void SORTMATRIX(int NSIZE, bool /*GLOBAL_BASE*/, ShownResult& shown) {
    // Only the count is stored; nothing is reordered and GLOBAL_BASE is not read.
    shown.NLENMAS = NSIZE;
}

}  // namespace arv3
