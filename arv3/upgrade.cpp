#include "arv3/upgrade.h"

#include <filesystem>

#include "arv3/actions.h"
#include "arv3/core/version_number.h"
#include "arv3/ftp_exchange.h"
#include "arv3/installation_settings.h"
#include "arv3/main_window.h"
#include "arv3/state.h"
#include "platform/codesign/verify.h"
#include "platform/kit/kit.h"
#include "platform/os/file_names.h"
#include "platform/os/files.h"

namespace arv3 {
namespace {

constexpr const char* kTitle = "Обновление программы";
constexpr const char* kIcon = "ALERT_ICO";

kit::Text updateQuestion() {
    return kit::cp(
        "Найдена новая версия программы.\r\n"
        "Если потребуется изменение баз данных, то процесс обновления может быть долгим,\r\n"
        "но его необходимо довести до конца, иначе работоспособность программы будет "
        "нарушена.\r\n"
        "Не запускайте обновление, если вы не уверены, что можете дождаться его окончания.\r\n"
        "\r\n"
        "\r\n"
        "Обновить? ");
}

double announcedVersion() {
    const auto file = os::readFile(os::resolveName(state().TEKDIR, kVersionFile));
    return leadingNumber(file ? std::string_view(file.value) : std::string_view());
}

const bool upgradeBound = bindAction("UPGRADE", UPGRADE);

}  // namespace

bool checkUpdater() {
    ProgramState& s = state();
    const InstallationSettings settings = readInstallationSettings(s.TEKDIR);
    const std::string path = updaterPath();
    std::error_code ec;
    if (codesign::verifySignedProgram(path,
                                      {settings.upgraderoot, kit::utf8(settings.upgradesigner)})) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
        if (!ec) return true;
    }
    // Erased whatever its mode: a failed updater never stays to be run.
    std::filesystem::remove(path, ec);
    s.LUPGRADE = false;
    kit::msgExclamation(kit::cp("Загруженное обновление не прошло проверку подлинности и удалено."),
                        kit::cp(kTitle));
    return false;
}

void UPGRADE() {
    kit::Routine r("UPGRADE");
    FTPCONNECT(kWayVersionFile);
    if (!(announcedVersion() > state().NVER)) {
        kit::showBox({.icon = kIcon,
                      .title = kit::cp("Внимание!"),
                      .text = kit::cp("Обновлений не найдено."),
                      .sound = false});
        return;
    }
    if (!kit::msgYesNo(updateQuestion(), kit::cp(kTitle), kIcon)) return;
    FTPCONNECT(kWayUpdater);
    if (!checkUpdater()) return;
    state().LUPGRADE = true;
    if (kit::msgYesNo(kit::cp("Перезапустить программу прямо сейчас?"), kit::cp(kTitle), kIcon))
        kit::releaseWindow(kMainWindow);
}

}  // namespace arv3
