// FTPCONNECT: one complete exchange with the update endpoint (connect, log
// in, transfer, close), the one way every transfer of the program goes.
#pragma once

#include <cstdint>
#include <string>

namespace arv3 {

// The transfer kinds, FTPCONNECT's argument WAY.
inline constexpr int kWayVersionFile = 3;  // download upgrade2.arv
inline constexpr int kWayUpdater = 5;      // download arv3_upgrade.exe as the program arv3_upgrade
inline constexpr int kWayLetter = 11;      // write CLETTERTEXT to a new letter file and upload it

inline constexpr const char* kVersionFile = "upgrade2.arv";
inline constexpr const char* kUpdater = "arv3_upgrade.exe";
// The largest files taken: a version file holds a number, and an updater
// is some megabytes. A larger file is refused as it arrives.
inline constexpr std::uint64_t kVersionFileLimit = 4 * 1024;
inline constexpr std::uint64_t kUpdaterLimit = std::uint64_t{256} << 20;

// What became of an exchange.
enum class Exchange {
    notConnected,  // no connection or no login; the user was told
    done,          // the file arrived whole, or the letter was sent
    failed,        // the transfer failed
    tooLarge,      // a download refused for its size
};

// Host, user and password come from arv3.ini (installation_settings.h) and
// travel as UTF-8. Tells the user "Соединение не установлено" titled "Ошибка 1"
// when they cannot form the connection address (or the port setting is not a
// port), "Ошибка 2" when no client can be made, "Ошибка 3" when connecting or
// logging in fails; for a letter the outcome of the upload. Downloads tell
// nothing: their outcome is returned for the caller to tell. The password is
// never shown, logged or written.
Exchange FTPCONNECT(int WAY);

// Path of the downloaded updater in the program folder.
std::string updaterPath();

// Path of the downloaded version file in the program folder.
std::string versionFilePath();

}  // namespace arv3
