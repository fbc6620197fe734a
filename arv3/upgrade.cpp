#include "arv3/upgrade.h"

#include <filesystem>
#include <optional>

#include "arv3/actions.h"
#include "arv3/core/version_number.h"
#include "arv3/ftp_exchange.h"
#include "arv3/installation_settings.h"
#include "arv3/main_window.h"
#include "arv3/state.h"
#include "platform/codesign/verify.h"
#include "platform/kit/kit.h"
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

// The version that the downloaded version file announces. A missing file is
// an empty text (0); a file that cannot be read, one larger than any version
// file, or one whose number is too long to be a version announces none.
std::optional<double> announcedVersion() {
    const std::string path = versionFilePath();
    if (!os::fileExists(path)) return leadingNumber("");
    const auto file = os::readSmallFile(path, kVersionFileLimit);
    return file ? leadingNumber(file.value) : std::nullopt;
}

// No updater stays to be run at shut-down.
void dropUpdater() {
    std::error_code ec;
    std::filesystem::remove(updaterPath(), ec);
    state().LUPGRADE = false;
}

// Tells why the updater did not arrive; a failed connection was told by
// FTPCONNECT itself.
void tellNotDownloaded(Exchange outcome) {
    static_assert(kUpdaterLimit == std::uint64_t{256} << 20, "the box names the limit");
    if (outcome == Exchange::failed) {
        kit::msgExclamation(kit::cp("Не удалось загрузить обновление. Попробуйте позже."),
                            kit::cp("Ошибка"));
    } else if (outcome == Exchange::tooLarge) {
        kit::msgExclamation(kit::cp("Обновление не загружено: файл обновления больше 256 МБ."),
                            kit::cp("Ошибка"));
    }
}

const bool upgradeBound = bindAction("UPGRADE", UPGRADE);

}  // namespace

bool checkUpdater() {
    const InstallationSettings settings = readInstallationSettings(state().TEKDIR);
    const std::string path = updaterPath();
    if (codesign::verifySignedProgram(path,
                                      {settings.upgraderoot, kit::utf8(settings.upgradesigner)})) {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
        if (!ec) return true;
    }
    // Erased whatever its mode: a failed updater never stays to be run.
    dropUpdater();
    kit::msgExclamation(kit::cp("Загруженное обновление не прошло проверку подлинности и удалено."),
                        kit::cp(kTitle));
    return false;
}

void UPGRADE() {
    kit::Routine r("UPGRADE");
    FTPCONNECT(kWayVersionFile);
    // A version that cannot be read is no newer one.
    const std::optional<double> announced = announcedVersion();
    if (!announced || !(*announced > state().NVER)) {
        kit::showBox({.icon = kIcon,
                      .title = kit::cp("Внимание!"),
                      .text = kit::cp("Обновлений не найдено."),
                      .sound = false});
        return;
    }
    if (!kit::msgYesNo(updateQuestion(), kit::cp(kTitle), kIcon)) return;
    // Only an updater that arrived whole is checked; a failed or refused
    // download may have left an earlier one.
    if (const Exchange fetched = FTPCONNECT(kWayUpdater); fetched != Exchange::done) {
        dropUpdater();
        tellNotDownloaded(fetched);
        return;
    }
    if (!checkUpdater()) return;
    state().LUPGRADE = true;
    if (kit::msgYesNo(kit::cp("Перезапустить программу прямо сейчас?"), kit::cp(kTitle), kIcon))
        kit::releaseWindow(kMainWindow);
}

}  // namespace arv3
