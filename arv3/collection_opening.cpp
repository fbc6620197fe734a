#include "arv3/collection_opening.h"

#include <climits>
#include <cmath>

#include "arv3/core/document_rows.h"
#include "arv3/core/search.h"
#include "arv3/core/trim.h"
#include "collection/files.h"
#include "platform/os/attributes.h"
#include "platform/os/files.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

namespace files = collection::files;
using table::Status;

// The data version rule compares versions to two decimals.
bool sameVersion(double a, double b) {
    return std::lround(a * 100) == std::lround(b * 100);
}

table::OpenOptions optionsFor(const ProgramState& s) {
    return {table::Share::Exclusive,
            s.readOnlyMedium() ? table::Access::ReadOnly : table::Access::ReadWrite};
}

table::OpenOptions readOnly() {
    return {table::Share::Exclusive, table::Access::ReadOnly};
}

// A collection table is opened for writing only where the run writes it (the
// document pair in the delete mode, the header's start-up list flag) and the
// file lets it: a collection folder that is read-only by its permissions then
// reads as a read-only medium does.
table::OpenOptions collectionOptions(const ProgramState& s, const std::string& path, bool written) {
    if (!written || os::isReadOnlyEntry(path)) return readOnly();
    return optionsFor(s);
}

std::string inProgramFolder(const ProgramState& s, std::string_view file) {
    return s.TEKDIR + std::string(file);
}

std::string inCollection(const ProgramState& s, std::string_view file) {
    return s.BASEDIR + std::string(file);
}

OpenResult tableError(const Status& st) {
    return {OpenOutcome::TableError, st.message()};
}

Status openSettings(const ProgramState& s) {
    return table::WorkAreas::instance().use(
        kSettingsArea, inProgramFolder(s, files::kProgramSettings), kSettingsAlias, optionsFor(s));
}

table::Result<double> number(const table::Table& t, std::string_view field) {
    return t.getNumber(field);
}

Status copyViewerGeometry(table::Table& settings, table::Table& viewer) {
    static constexpr std::string_view kFields[] = {"FONT_SIZE", "B_TOP", "B_LEFT", "B_WIDTH",
                                                   "B_HEIGHT"};
    viewer.goTo(1);
    for (std::string_view f : kFields) {
        auto v = number(settings, f);
        if (!v) return v.status();
        if (auto st = viewer.setNumber(f, *v); !st) return st;
    }
    return viewer.commit();
}

Status takeRunValues(ProgramState& s, const table::Table& settings) {
    struct IntValue {
        std::string_view field;
        int ProgramState::*member;
    };
    static constexpr IntValue kValues[] = {
        {"FONT_SIZE", &ProgramState::VFONTSIZE}, {"M_TOP", &ProgramState::VMTOP},
        {"M_LEFT", &ProgramState::VMLEFT},       {"M_WIDTH", &ProgramState::VMWIDTH},
        {"M_HEIGHT", &ProgramState::VMHEIGHT},   {"STR_MAS", &ProgramState::NSTRMAS},
    };
    for (const IntValue& v : kValues) {
        auto n = number(settings, v.field);
        if (!n) return n.status();
        // A damaged table may hold any number there (an exponent fits a narrow field).
        if (!(*n >= INT_MIN && *n <= INT_MAX))
            return Status::error(
                table::StatusCode::Corrupt,
                settings.path() + ": " + std::string(v.field) + " holds a number out of range");
        s.*v.member = static_cast<int>(*n);
    }
    if (!s.readOnlyMedium()) {
        auto keep = settings.getLogical("WINCLOSE");
        if (!keep) return keep.status();
        s.L_WINCLOSE = *keep;
    }
    return Status::ok();
}

}  // namespace

std::string openErrorTitle() {
    return text::utf8ToCp1251("Ошибка");
}

std::string viewerLeftOpenText() {
    return text::utf8ToCp1251(
        "Не удается запустить программу. Возможно у вас остались не закрыты документы после "
        "предыдущего сеанса работы.");
}

std::string settingsVersionText() {
    return text::utf8ToCp1251(
        "Версия баз данных не соответствует версии программы. Программа не может быть запущена. "
        "Обратитесь к разработчику.");
}

std::string collectionVersionText() {
    return text::utf8ToCp1251(
        "Версия баз данных не соответствует версии программы. Выберите другую базу или "
        "обратитесь к разработчику.");
}

std::string pairMismatchText(std::uint32_t documents, std::uint32_t upperCase) {
    return text::utf8ToCp1251("База данных повреждена: в base.db1 " + std::to_string(documents) +
                              " записей, в base.db2 " + std::to_string(upperCase) +
                              ". Выберите другую базу или обратитесь к разработчику.");
}

Status DECLCOUNTRY(ProgramState& s) {
    s.ACOUNTRY = {""};
    s.history.ANUMDOC = {""};
    s.history.AZAYAV = {""};
    s.AS_MPK1 = {""};
    s.AS_MPKA = {""};
    s.history.AS_F72 = {""};
    s.history.AS_F54 = {""};
    s.history.AS_F57 = {""};
    s.AS_F13 = {""};
    s.AS_MPK.clear();

    struct Catalogue {
        std::string_view file;
        std::string_view field;
        ValueList ProgramState::*list;
        bool trimmed;
    };
    static const Catalogue kCatalogues[] = {
        {files::kCatalogueF19, "V19", &ProgramState::ACOUNTRY, false},
        {files::kCatalogueF13, "V13", &ProgramState::AS_F13, true},
        {files::kCatalogueF511, "V51_1", &ProgramState::AS_MPK1, false},
        {files::kCatalogueF51, "V51", &ProgramState::AS_MPKA, false},
    };
    auto& areas = table::WorkAreas::instance();
    for (const Catalogue& c : kCatalogues) {
        const std::string path = inCollection(s, c.file);
        if (!os::fileExists(path)) continue;
        if (auto st = areas.use(kCatalogueArea, path, kCatalogueAlias, readOnly()); !st) return st;
        table::Table& t = *areas.at(kCatalogueArea);
        ValueList& list = s.*c.list;
        for (std::uint32_t n = 1; n <= t.recordCount(); ++n) {
            t.goTo(n);
            auto v = t.getString(c.field);
            if (!v) return v.status();
            list.push_back(c.trimmed ? trimBoth(*v) : *v);
        }
    }
    s.AS_MPK = s.AS_MPK1;
    return Status::ok();
}

Status CREATEMATRIX(ProgramState& s) {
    table::Table* documents = table::WorkAreas::instance().at(kDocumentArea);
    if (!documents) return Status::error(table::StatusCode::NotFound, "no document table open");
    if (auto st = readDocumentRows(*documents, s.NLASTREC, s.AGRID); !st) return st;
    s.shown.ATEXT = exportRowsOf(s.AGRID);
    SORTMATRIX(s.NLASTREC, true, s.shown);
    return Status::ok();
}

OpenResult openCollection(ProgramState& s, bool first) {
    auto& areas = table::WorkAreas::instance();
    areas.closeAll();
    searchCache().clear();

    if (first) {
        if (!areas.use(kCatalogueArea, inProgramFolder(s, files::kViewerGeometry),
                       kViewerGeometryAlias, optionsFor(s)))
            return {OpenOutcome::ViewerLeftOpen, {}};
    }
    if (auto st = openSettings(s); !st) return tableError(st);
    table::Table* settings = areas.at(kSettingsArea);
    settings->goTo(1);
    auto nv = settings->getNumber("NV");
    if (!nv) return tableError(nv.status());
    if (!sameVersion(*nv, s.NVER)) return {OpenOutcome::SettingsVersion, {}};
    const double settingsVersion = *nv;

    if (first && !s.readOnlyMedium()) {
        if (auto st = copyViewerGeometry(*settings, *areas.at(kCatalogueArea)); !st)
            return tableError(st);
    }

    auto key = settings->getTrimmed("IS_BASE");
    if (!key) return tableError(key.status());
    // IS_BASE holds the sub-folder's name in code page 1251, as every text of
    // the tables; the file system takes it in UTF-8.
    s.KATADOL = text::cp1251ToUtf8(trimBoth(*key));
    s.BASEDIR = s.KATADOL == kProgramFolderKey ? s.TEKDIR : s.TEKDIR + s.KATADOL + "/";
    if (!os::folderExists(s.BASEDIR.substr(0, s.BASEDIR.size() - 1)))
        return {OpenOutcome::FolderMissing, {}};

    areas.closeAll();
    if (auto st = openSettings(s); !st) return tableError(st);
    settings = areas.at(kSettingsArea);
    settings->goTo(1);
    if (auto st = takeRunValues(s, *settings); !st) return tableError(st);

    if (auto st = DECLCOUNTRY(s); !st) return tableError(st);

    struct CollectionTable {
        int area;
        std::string_view file;
        std::string_view alias;
        bool written;
    };
    const CollectionTable kTables[] = {
        {kDocumentArea, files::kDocumentTable, kDocumentAlias, s.LDELETER},
        {kUpperCaseArea, files::kUpperCaseTable, kUpperCaseAlias, s.LDELETER},
        {kHeaderArea, files::kCollectionHeader, kHeaderAlias, true},
    };
    for (const CollectionTable& t : kTables) {
        const std::string path = inCollection(s, t.file);
        if (!os::fileExists(path)) continue;
        if (auto st = areas.use(t.area, path, t.alias, collectionOptions(s, path, t.written)); !st)
            return tableError(st);
        areas.at(t.area)->goTo(1);
    }

    table::Table* header = areas.at(kHeaderArea);
    if (!header)
        return {OpenOutcome::TableError,
                "no collection header " + inCollection(s, files::kCollectionHeader)};
    auto headerVersion = header->getNumber("NV");
    if (!headerVersion) return tableError(headerVersion.status());
    if (!sameVersion(settingsVersion, *headerVersion)) return {OpenOutcome::CollectionVersion, {}};

    // Record n of base.db2 belongs to record n of base.db1: tables that do not
    // pair up would show one document's texts under another's number.
    table::Table* documents = areas.at(kDocumentArea);
    table::Table* upperCase = areas.at(kUpperCaseArea);
    if (documents && upperCase && documents->recordCount() != upperCase->recordCount()) {
        OpenResult mismatch{
            OpenOutcome::PairMismatch, {}, documents->recordCount(), upperCase->recordCount()};
        areas.close(kDocumentArea);
        areas.close(kUpperCaseArea);
        return mismatch;
    }

    auto list = header->getLogical("L_ISLB");
    if (!list) return tableError(list.status());
    s.LLISLB = *list;
    SearchCriteria& c = s.criteria;
    for (std::string* text : {&c.CCOUNTRY, &c.CNUMDOC, &c.CZAYAV, &c.CS_MPK, &c.CF72, &c.CF54,
                              &c.CF57, &c.CF54EN, &c.CF57EN, &c.CF13})
        text->clear();

    if (auto st = areas.use(kOpenCardsArea, inProgramFolder(s, files::kOpenCardTitles),
                            kOpenCardsAlias, optionsFor(s));
        !st)
        return tableError(st);
    areas.select(kDocumentArea);

    s.shown.NLENMAS = 0;
    s.NRLASTREC = documents ? static_cast<int>(documents->recordCount()) : 0;
    if (s.LLISLB) {
        s.NLASTREC = s.NRLASTREC;
        if (auto st = CREATEMATRIX(s); !st) return tableError(st);
    } else {
        s.NLASTREC = 0;
        s.AGRID.clear();
        s.shown.ATEXT.clear();
    }
    if (documents) documents->goTo(1);
    return {};
}

}  // namespace arv3
