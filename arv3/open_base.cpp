#include "arv3/open_base.h"

#include "arv3/collection_opening.h"
#include "arv3/state.h"
#include "platform/kit/kit.h"

namespace arv3 {
namespace {

void alert(const std::string& text) {
    kit::showBox({.icon = "STOP_ICO", .title = openErrorTitle(), .text = text, .sound = false});
}

}  // namespace

bool OPENBASE(bool BS10) {
    kit::Routine r("OPENBASE");
    const OpenResult result = openCollection(state(), BS10);
    switch (result.outcome) {
        case OpenOutcome::Opened:
            return true;
        case OpenOutcome::FolderMissing:
            return false;
        case OpenOutcome::CollectionVersion:
            alert(collectionVersionText());
            return false;
        case OpenOutcome::PairMismatch:
            alert(pairMismatchText(result.documents, result.upperCase));
            return false;
        case OpenOutcome::ViewerLeftOpen:
            alert(viewerLeftOpenText());
            kit::releaseAllWindows(0);
        case OpenOutcome::SettingsVersion:
            alert(settingsVersionText());
            kit::releaseAllWindows(0);
        case OpenOutcome::TableError:
            break;
    }
    kit::runtimeError(kit::cp(result.error));
}

}  // namespace arv3
