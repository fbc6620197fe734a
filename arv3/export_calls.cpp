// The result-list exports have no menu item, button or key; tests reach them
// through the scenario runner's "call TOPDF N", "call TOPDF2" and
// "call GRIDTOTXT", over the list on display.
#include "arv3/core/result_export.h"
#include "arv3/state.h"
#include "platform/kit/kit.h"
#include "platform/kit/scenario_calls.h"

namespace arv3 {
namespace {

void showFailure(const os::Status& st) {
    if (!st) kit::msgStop(kit::cp("Ошибка создания PDF:") + "\r\n" + kit::cp(st.message()));
}

[[maybe_unused]] const bool report = kit::registerScenarioCall("TOPDF", [](int type) {
    kit::Routine r("TOPDF");
    showFailure(TOPDF(type, state().shown.ATEXT));
});
[[maybe_unused]] const bool list = kit::registerScenarioCall("TOPDF2", [](int) {
    kit::Routine r("TOPDF2");
    showFailure(TOPDF2(state().shown.ATEXT));
});
[[maybe_unused]] const bool csv = kit::registerScenarioCall("GRIDTOTXT", [](int) {
    kit::Routine r("GRIDTOTXT");
    GRIDTOTXT(state().shown.ATEXT);
});

}  // namespace
}  // namespace arv3
