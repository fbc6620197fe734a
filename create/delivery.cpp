#include "create/delivery.h"

#include <string>
#include <string_view>
#include <vector>

#include "collection/files.h"
#include "collection/settings_tables.h"
#include "create/button_handlers.h"
#include "create/confirm_window.h"
#include "create/core/collection_marks.h"
#include "create/core/delivery_files.h"
#include "create/file_removal.h"
#include "create/refusal.h"
#include "create/state.h"
#include "platform/kit/kit.h"
#include "platform/os/file_names.h"
#include "platform/os/files.h"
#include "resources/embedded_files.h"

namespace create {

namespace files = collection::files;

namespace {

bool writeResource(int resource, std::string_view calledName, bool program) {
    const std::string name = program ? os::programFileName(calledName) : std::string(calledName);
    return writeDeliveredFile(state().TEKDIR + name, resources::embeddedFile(resource), program)
        .ok();
}

// Each file named once, in the order of the steps.
void note(std::vector<std::string>& failed, std::string_view name) {
    for (const std::string& f : failed)
        if (f == name) return;
    failed.emplace_back(name);
}

void deliver() {
    kit::Routine r("CR_OUTFILES");
    std::vector<std::string> failed;
    const std::string_view settings[] = {files::kProgramSettings, files::kViewerGeometry,
                                         files::kOpenCardTitles};
    DEL_OUTBASE();
    for (std::string_view name : settings)
        if (os::fileExists(std::string(name))) note(failed, name);
    const struct {
        bool (*write)();
        std::string name;
    } writes[] = {
        {CR_DOCTEMPLATE, "doctemplate.htm"},
        {CR_STARTER, os::programFileName("starter.exe")},
        {CR_DOCVIEW, os::programFileName("docview.exe")},
        {CR_ARV3, os::programFileName("arv3.exe")},
    };
    for (const auto& w : writes)
        if (!w.write()) note(failed, w.name);
    SET_TIME();
    table::Status (*const creators[])() = {collection::CREATESET, collection::CREATEBS,
                                           collection::DOCSET};
    for (std::size_t i = 0; i < std::size(creators); ++i)
        if (!creators[i]()) note(failed, settings[i]);
    if (failed.empty()) return;
    std::string names;
    for (const std::string& name : failed) names += (names.empty() ? "" : ", ") + name;
    const char* lead =
        failed.size() == 1 ? "Не удалось записать файл " : "Не удалось записать файлы: ";
    refuse(kit::cp(lead + names + "."));
}

}  // namespace

void CR_OUTFILES() {
    kit::Routine r("CR_OUTFILES");
    if (copyUnfinished()) {
        refuse(copyUnfinishedText() + "\r\n" +
               kit::cp("Шаг «Создание внешних файлов» не выполнен."));
        return;
    }
    showConfirmWindow(deliver);
}

bool CR_DOCTEMPLATE() {
    kit::Routine r("CR_DOCTEMPLATE");
    return writeResource(resources::kCardTemplate, "doctemplate.htm", false);
}

bool CR_STARTER() {
    kit::Routine r("CR_STARTER");
    return writeResource(resources::kStarter, "starter.exe", true);
}

bool CR_DOCVIEW() {
    kit::Routine r("CR_DOCVIEW");
    return writeResource(resources::kViewer, "docview.exe", true);
}

bool CR_ARV3() {
    kit::Routine r("CR_ARV3");
    return writeResource(resources::kSearchProgram, "arv3.exe", true);
}

void SET_TIME() {
    kit::Routine r("SET_TIME");
    setDeliveryDates();
}

namespace {
const bool boundDelivery = bindButton("Button_b04", CR_OUTFILES);
const bool boundTime = bindButton("Button_b18", SET_TIME);
}  // namespace

}  // namespace create
