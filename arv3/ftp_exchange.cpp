/*
 * Runs one update exchange: reads the endpoint settings from arv3.ini, turns host, user and
 * password into a parsed address plus a port, creates a client, sets its timeout and passive mode,
 * and opens it. It then either downloads a file to the program folder or uploads a freshly written
 * letter, and closes. Connection failures are shown to the user under a numbered title. Downloads
 * only return their outcome, while a letter reports its own success or failure.
 */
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

// One minute, the client's timeout for the whole exchange.
constexpr long kNetworkTimeoutMs = 60000;

Exchange notConnected(const char* title) {
    kit::msgExclamation(kit::cp("Соединение не установлено"), kit::cp(title));
    return Exchange::notConnected;
}

// Maps the download result onto Exchange; failed, and any value the switch does not name, become
// Exchange::failed.
Exchange downloaded(ftp::Download outcome) {
    switch (outcome) {
        case ftp::Download::done:
            return Exchange::done;
        case ftp::Download::tooLarge:
            return Exchange::tooLarge;
        case ftp::Download::failed:
            break;
    }
    return Exchange::failed;
}

// A new letter file of CLETTERTEXT in the card folder; its path.
std::string writeLetter(const ProgramState& s) {
    // On a read-only medium the program folder cannot take the file, so the temporary folder is
    // used instead.
    std::string folder = s.readOnlyMedium() ? s.CTEMPFOLDER : s.TEKDIR;
    if (folder.empty() || folder.back() != '/') folder += '/';
    const std::string path = folder + newLetterFileName();
    // Not tested: a letter that was not written fails its upload.
    (void)os::writeFile(path, s.CLETTERTEXT);
    return path;
}

Exchange transfer(ftp::Client& client, int WAY, const std::string& letter) {
    switch (WAY) {
        case kWayVersionFile:
            return downloaded(client.download(kVersionFile, versionFilePath(), kVersionFileLimit));
        case kWayUpdater:
            return downloaded(client.download(kUpdater, updaterPath(), kUpdaterLimit));
        case kWayLetter:
            if (client.upload(letter)) {
                kit::msgExclamation(kit::cp("Сообщение отправлено."), "");
                return Exchange::done;
            }
            kit::msgExclamation(kit::cp("Не удалось отправить сообщение!"), kit::cp("Ошибка"));
            return Exchange::failed;
        // An unknown WAY fails silently, after the connection has already been opened.
        default:
            return Exchange::failed;
    }
}

}  // namespace

std::string updaterPath() {
    return os::programPath(state().TEKDIR, kUpdater);
}

std::string versionFilePath() {
    return os::resolveName(state().TEKDIR, kVersionFile);
}

Exchange FTPCONNECT(int WAY) {
    kit::Routine r("FTPCONNECT");
    const ProgramState& s = state();
    const InstallationSettings settings = readInstallationSettings(s.TEKDIR);
    // The letter is on disk before any connection attempt, so only its path needs to reach
    // transfer.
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
    const Exchange outcome =
        client->open() ? transfer(*client, WAY, letter) : notConnected("Ошибка 3");
    // Runs whether open succeeded or not, once a client was created.
    client->close();
    return outcome;
}

}  // namespace arv3
