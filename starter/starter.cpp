#include "starter/starter.h"

#include "platform/kit/kit.h"
#include "platform/os/folder_values.h"
#include "platform/os/program_start.h"

namespace starter {
namespace {

constexpr const char* CRUN = "arv3.exe";

}  // namespace

void MAIN(const std::optional<kit::Text>& name) {
    kit::Routine r("MAIN");
    if (!name) kit::releaseAllWindows(0);
    kit::showBox({.icon = kit::kIconExclamation,
                  .title = " ",
                  .text = kit::cp("Подключена база данных — ") + *name,
                  .topmost = true});
    if (const auto folder = os::currentFolder()) os::startProgram(folder.value, CRUN, {});
}

}  // namespace starter
