#include "arv3/ftp_exchange.h"

#include <optional>

#include "arv3/core/letter_file.h"
#include "arv3/installation_settings.h"
#include "arv3/state.h"
#include "platform/ftp/address.h"
#include "platform/ftp/client.h"
#include "platform/kit/kit.h"
#include "platform/os/file_names.h"
#include "platform/os/files.h"
#include "platform/os/program_start.h"

namespace arv3 {
namespace {

constexpr long kNetworkTimeoutMs = 60000;

void notConnected(const char* title) {
    kit::msgExclamation(kit::cp("Соединение не установлено"), kit::cp(title));
}

// A new letter file of CLETTERTEXT in the card folder; its path.
std::string writeLetter(const ProgramState& s) {
    std::string folder = s.readOnlyMedium() ? s.CTEMPFOLDER : s.TEKDIR;
    if (folder.empty() || folder.back() != '/') folder += '/';
    const std::string path = folder + newLetterFileName();
    // Not tested: a letter that was not written fails its upload.
    (void)os::writeFile(path, s.CLETTERTEXT);
    return path;
}

void transfer(ftp::Client& client, int WAY, const std::string& letter) {
    switch (WAY) {
        case kWayVersionFile:
            (void)client.download(kVersionFile, versionFilePath(), kVersionFileLimit);
            break;
        case kWayUpdater:
            (void)client.download(kUpdater, updaterPath(), kUpdaterLimit);
            break;
        case kWayLetter:
            if (client.upload(letter)) {
                kit::msgExclamation(kit::cp("Сообщение отправлено."), "");
            } else {
                kit::msgExclamation(kit::cp("Не удалось отправить сообщение!"), kit::cp("Ошибка"));
            }
            break;
        default:
            break;
    }
}

}  // namespace

std::string updaterPath() {
    return os::programPath(state().TEKDIR, kUpdater);
}

std::string versionFilePath() {
    return os::resolveName(state().TEKDIR, kVersionFile);
}

void FTPCONNECT(int WAY) {
    kit::Routine r("FTPCONNECT");
    const ProgramState& s = state();
    const InstallationSettings settings = readInstallationSettings(s.TEKDIR);
    const std::string letter = WAY == kWayLetter ? writeLetter(s) : std::string();

    // Parts that the address form cannot carry are refused, never joined.
    const auto joined =
        ftp::joinAddress({kit::utf8(settings.ftpuser), kit::utf8(settings.ftppassword),
                          kit::utf8(settings.ftphost)});
    const std::optional<ftp::Address> address = joined ? ftp::parseAddress(*joined) : std::nullopt;
    const std::optional<int> port = ftp::parsePort(settings.ftpport);
    if (!address || !port) return notConnected("Ошибка 1");

    const auto client = ftp::Client::create(*address, *port);
    if (!client) return notConnected("Ошибка 2");
    client->setTimeout(kNetworkTimeoutMs);
    client->setPassive(true);
    if (client->open()) {
        transfer(*client, WAY, letter);
    } else {
        notConnected("Ошибка 3");
    }
    client->close();
}

}  // namespace arv3
