#include "create/catalogues.h"

#include <algorithm>
#include <set>

#include "collection/files.h"
#include "collection/structures.h"
#include "collection/table_creation.h"
#include "create/button_handlers.h"
#include "create/core/scan_support.h"
#include "create/operation_window.h"
#include "create/pair_check.h"
#include "create/progress.h"
#include "platform/kit/kit.h"
#include "platform/os/file_names.h"
#include "platform/os/file_writing.h"
#include "platform/os/files.h"
#include "platform/table/work_areas.h"

namespace create {
namespace {

namespace files = collection::files;

constexpr std::string_view kCatalogueF71 = "ctf71.set";
constexpr int kDocumentArea = 1;
constexpr int kCatalogueArea = 2;

void check(const table::Status& s) {
    if (!s) kit::runtimeError(kit::cp(s.message()));
}

void createCatalogue(std::string_view file, collection::Structure fields) {
    check(collection::createEmptyTable(file, fields));
}

table::Table& documentTable() {
    table::Table* t = table::WorkAreas::instance().at(kDocumentArea);
    if (!t) kit::runtimeError(std::string(files::kDocumentTable) + ": the table is not open");
    return *t;
}

// Every record from the first, passing over deleted ones while they are hidden.
template <class OnValue>
void scanField(std::string_view field, OnValue onValue) {
    table::Table& t = documentTable();
    const int index = t.fieldIndex(field);
    if (index < 0)
        kit::runtimeError(std::string(files::kDocumentTable) + ": no field " + std::string(field));
    MessageCadence cadence;
    std::string value;
    for (check(t.goTop()); !t.eof(); check(t.skip(1))) {
        check(t.readRaw(index, value));
        onValue(value);
        if (cadence.afterRecord()) pumpMessages();
    }
}

// Recreates the catalogue with the non-blank values in the given order. It is
// written under a part name and put in place whole, so that a builder killed
// midway leaves the earlier catalogue, never a part of the new one.
template <class Values>
void writeCatalogue(collection::Structure fields, std::string_view file, std::string_view alias,
                    const Values& values) {
    auto& areas = table::WorkAreas::instance();
    // The catalogue of the previous pass or run is held open here; it must be
    // closed before its file can be replaced.
    areas.close(kCatalogueArea);
    // The name on disk, so that the parts of a killed run are found by it.
    const std::string target = os::resolvePath(std::string(file));
    os::eraseLeftParts(target);
    const std::string part = os::partFileName(target);
    check(collection::createEmptyTable(part, fields));
    check(areas.use(kCatalogueArea, part, alias));
    table::Table& t = *areas.at(kCatalogueArea);
    for (const std::string& v : values) {
        if (trimBlanks(v).empty()) continue;
        check(t.append());
        check(t.writeString(0, v));
    }
    check(t.commit());
    areas.close(kCatalogueArea);
    const os::Status placed = os::replaceFile(part, target);
    if (!placed) {
        (void)os::eraseFile(part);
        kit::runtimeError(kit::cp(placed.message()));
    }
}

struct FieldPass {
    const char* phase;  // UTF-8
    std::string_view field;
    collection::Structure fields;
    std::string_view file;
    std::string_view alias;
};

void fieldPass(const FieldPass& p) {
    progressText(kit::cp(p.phase));
    std::set<std::string> values;  // distinct and in byte order
    scanField(p.field, [&](const std::string& v) { values.insert(v); });
    writeCatalogue(p.fields, p.file, p.alias, values);
}

void ipcPass() {
    progressText(kit::cp("Все МПК..."));
    std::vector<std::string> codes;
    scanField("F51", [&](const std::string& v) {
        for (std::string& code : splitIpcCodes(v)) codes.push_back(std::move(code));
    });
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    // Codes longer than the field are cut by the write.
    writeCatalogue(collection::kCatalogueEntryF51, files::kCatalogueF51, "MF51", codes);
}

}  // namespace

void CRCATF19() {
    createCatalogue(files::kCatalogueF19, collection::kCatalogueEntryF19);
}
void CRCATF13() {
    createCatalogue(files::kCatalogueF13, collection::kCatalogueEntryF13);
}
void CRCATF511() {
    createCatalogue(files::kCatalogueF511, collection::kCatalogueEntryF511);
}
void CRCATF51() {
    createCatalogue(files::kCatalogueF51, collection::kCatalogueEntryF51);
}
void CRCATF71() {
    createCatalogue(kCatalogueF71, collection::kCatalogueEntryF71);
}

std::vector<std::string> splitIpcCodes(std::string_view f51) {
    const auto bracket = f51.find(']');
    std::string_view rest =
        trimBlanks(bracket == std::string_view::npos ? f51 : f51.substr(bracket + 1));
    std::vector<std::string> codes;
    for (auto semi = rest.find(';'); semi != std::string_view::npos; semi = rest.find(';')) {
        codes.emplace_back(trimBlanks(rest.substr(0, semi)));
        rest = trimBlanks(rest.substr(semi + 1));
    }
    codes.emplace_back(rest);
    return codes;
}

void PROC_TO_MM() {
    kit::Routine r("PROC_TO_MM");
    fieldPass(
        {"Список стран...", "F19", collection::kCatalogueEntryF19, files::kCatalogueF19, "MF19"});
    fieldPass(
        {"Список кодов...", "F13", collection::kCatalogueEntryF13, files::kCatalogueF13, "MF13"});
    fieldPass(
        {"1 МПК...", "F51_1", collection::kCatalogueEntryF511, files::kCatalogueF511, "MF511"});
    ipcPass();
    progressText(kit::cp("Справочники созданы."));
}

void TO_SMENU() {
    kit::Routine r("TO_SMENU");
    auto& areas = table::WorkAreas::instance();
    areas.select(kDocumentArea);
    check(areas.use(kDocumentArea, std::string(files::kDocumentTable), "MAINBASE"));
    // The catalogues read base.db1 alone, but only of a whole pair.
    if (!pairReady(*areas.current(), *openForCheck(files::kUpperCaseTable))) {
        areas.closeAll();
        return;
    }
    areas.current()->goTo(1);
    progressReset(false);
    showOperationWindow({.title = kit::cp("Создание справочников"),
                         .width = 400,
                         .height = 200,
                         .button = {20, 20, 200, 30},
                         .caption = kit::cp(" Создать справочники "),
                         .worker = PROC_TO_MM,
                         .labelY = 100});
    areas.closeAll();
}

namespace {
const bool bound = bindButton("Button_a11", TO_SMENU);
}  // namespace

}  // namespace create
