/*
 * Binds four main-window buttons when the program starts: starting the picture export tool, two
 * rename steps run from operation windows, and loading pictures into the document table. If the
 * tool is missing, it is first written out of the embedded resources. The rename and load workers
 * each read one listing of the current folder at their start. They report progress through
 * progressText and pump messages between records. PROC_TO_ADD opens base.db1 in work area 1 and
 * checks it against base.db2 before anything is written. PROC_TO_RENAME counts its files in the
 * shared state's SHOW3 through its callback.
 */
#include "create/pictures.h"

#include <string>

#include "collection/files.h"
#include "create/button_handlers.h"
#include "create/core/delivery_files.h"
#include "create/core/picture_loading.h"
#include "create/core/picture_renaming.h"
#include "create/operation_window.h"
#include "create/pair_check.h"
#include "create/progress.h"
#include "create/refusal.h"
#include "create/state.h"
#include "platform/kit/kit.h"
#include "platform/os/file_names.h"
#include "platform/os/files.h"
#include "platform/os/program_start.h"
#include "platform/table/work_areas.h"
#include "resources/embedded_files.h"

namespace create {

namespace {

// The same name is used for the existence check, the written file and the program that is started.
constexpr const char* kPictureTool = "picture.exe";

// The summary's ending for what was passed over; nothing when nothing was.
std::string skippedWords(long skipped) {
    // Zero or a negative count adds nothing, so the summary ends at its closing words; 2 adds "
    // Пропущено: 2.".
    if (skipped <= 0) return {};
    return kit::cp(" Пропущено: ") + std::to_string(skipped) + ".";
}

// The current folder's listing; one that cannot be read goes to the error
// handler, as a folder the step cannot work in.
os::FolderIndex currentFolder() {
    // An empty path reads the current folder, where the export list and the picture files are
    // looked up.
    auto index = os::FolderIndex::read("");
    if (!index) kit::runtimeError(kit::cp(index.status.message()));
    return std::move(index.value);
}

// Both rename windows share one layout and reset the progress counters before opening; only the
// worker run by the start button differs.
void showRenameWindow(void (*worker)()) {
    progressReset(true);
    showOperationWindow({.title = kit::cp("Переименование рисунков"),
                         .width = 500,
                         .height = 150,
                         .button = {20, 10, 300, 30},
                         .caption = kit::cp(" Запуск процесса переименования "),
                         .worker = worker,
                         .labelY = 50});
}

// Messages are pumped on both sides of the label update, so the window keeps handling events
// during a long loop.
void fileDone(long number) {
    pumpMessages();
    progressText(kit::cp("Обрабатывается файл ") + std::to_string(number));
    pumpMessages();
}

std::string renamedText(long count) {
    return kit::cp("Всего переименовано файлов ") + std::to_string(count);
}

}  // namespace

// The (void) drops the result of writing the tool into TEKDIR under its program file name; callers
// go on regardless.
void EXEUP() {
    kit::Routine r("EXEUP");
    (void)writeDeliveredFile(state().TEKDIR + os::programFileName(kPictureTool),
                             resources::embeddedFile(resources::kPictureTool), true);
}

void IMPORT_12() {
    kit::Routine r("IMPORT_12");
    // The tool is written only when it is missing from the current folder under its program file
    // name.
    if (!os::fileExists(os::programFileName(kPictureTool))) EXEUP();
    // A failed start only shows the refusal box; nothing is retried.
    if (!os::startProgram(state().TEKDIR, kPictureTool, {}))
        refuse(kit::cp("Не удалось запустить программу выгрузки картинок picture."));
}

void DRAW1_0() {
    kit::Routine r("DRAW1_0");
    showRenameWindow(PROC_TO_RENAME);
}

void PROC_TO_RENAME() {
    kit::Routine r("PROC_TO_RENAME");
    auto& s = state();
    os::FolderIndex folder = currentFolder();
    // SHOW3 is raised before each report, so the label shows the running number that the callback
    // has just reached.
    const ExportListRenaming done = renameFromExportList(readExportList(), folder, [&s] {
        ++s.SHOW3;
        fileDone(s.SHOW3);
    });
    // The summary reports one less than SHOW3; for example, SHOW3 at 4 gives "Всего переименовано
    // файлов 3".
    progressText(
        renamedText(s.SHOW3 - 1) +
        kit::cp(done.duplicates ? ". Обнаружены дубли!!!" : ". Переименование завершено.") +
        skippedWords(done.skipped));
}

void DRAW2_0() {
    kit::Routine r("DRAW2_0");
    showRenameWindow(TO_RENAME2);
}

void TO_RENAME2() {
    kit::Routine r("TO_RENAME2");
    os::FolderIndex folder = currentFolder();
    // Each file reports the running count with a trailing dot; the final summary uses the total
    // that the call returns.
    const long files = renamePatentOfficePngs(
        folder, [](long number) { progressText(renamedText(number) + "."); });
    progressText(renamedText(files) + kit::cp(". Переименование завершено."));
}

void DRAW3_0() {
    kit::Routine r("DRAW3_0");
    state().SHOW1.clear();
    showOperationWindow({.title = kit::cp("Добавление рисунков"),
                         .width = 450,
                         .height = 130,
                         .button = {20, 10, 300, 30},
                         .caption = kit::cp(" Запуск процесса добавления "),
                         .worker = PROC_TO_ADD,
                         .labelY = 50});
}

void PROC_TO_ADD() {
    kit::Routine r("PROC_TO_ADD");
    auto& areas = table::WorkAreas::instance();
    // Failing to open base.db1 goes to the error handler before any check or write.
    const table::Status opened =
        areas.use(1, std::string(collection::files::kDocumentTable), "MAINBASE");
    if (!opened) kit::runtimeError(kit::cp(opened.message()));
    table::Table& documents = *areas.current();
    // The pictures go into base.db1 alone, but only of a whole pair.
    if (!pairReady(documents, *openForCheck(collection::files::kUpperCaseTable))) {
        areas.closeAll();
        return;
    }
    // Loading starts from the first record.
    if (const table::Status s = documents.goTop(); !s) kit::runtimeError(kit::cp(s.message()));
    const os::FolderIndex folder = currentFolder();
    long records = 0;
    // The counter is raised once per callback, so the label shows the number of the record just
    // handled.
    const auto loaded = loadPictures(documents, folder, [&records] {
        pumpMessages();
        progressText(kit::cp("Обрабатывается строка ") + std::to_string(++records));
    });
    if (!loaded) kit::runtimeError(kit::cp(loaded.status().message()));
    progressText(kit::cp("Всего добавлено файлов ") + std::to_string(loaded->added) +
                 kit::cp(". Добавление завершено.") + skippedWords(loaded->skipped));
    // Reached only after a successful load; every area, including base.db1, is closed.
    areas.closeAll();
}

namespace {
// Namespace-scope initialisers make the bindings happen during static initialisation; the stored
// bools are never read.
const bool boundImport = bindButton("Button_a06", IMPORT_12);
const bool boundRename = bindButton("Button_a07", DRAW1_0);
const bool boundPng = bindButton("Button_b07", DRAW2_0);
const bool boundAdd = bindButton("Button_a08", DRAW3_0);
}  // namespace

}  // namespace create
