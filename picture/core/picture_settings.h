// The site's settings of the picture export tool, kept in the text file
// picture.ini of the program folder (UTF-8, one "key=value" a line, "#"
// starts a comment line, blank lines ignored):
//
//   server=NAME        the SQL Server host
//   catalog=NAME       the database; "norv" without the line
//   workstation=NAME   the name the tool presents itself under to the server;
//                      the host name without the line
//
// They give the window's caption and the first connection string.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace picture {

inline constexpr const char* kSettingsFile = "picture.ini";

struct ConnectionSettings {
    std::string server;       // code page 1251
    std::string catalog;      // code page 1251
    std::string workstation;  // code page 1251
};

struct SettingsResult {
    ConnectionSettings settings;
    std::string error;  // code page 1251; empty when every line was read
};

// Reads the settings from the text of a picture.ini; `hostName` (code page
// 1251) is the workstation's default. A line without "=", with an unknown key
// or a NUL byte is named in `error` and passed over; the other lines count.
SettingsResult parseSettings(std::string_view text, const std::string& hostName);

// Reads picture.ini from the current folder; a missing file gives the
// defaults, an unreadable one the defaults and an error.
SettingsResult loadSettings(const std::string& hostName);

// "Выгрузка картинок  ---  SERVER  CATALOG " (code page 1251).
std::string formCaption(const ConnectionSettings& settings);

// "Driver={SQL Server};Server=S;Database=C;Trusted_Connection=Yes;WSID=W;
// AutoTranslate=Yes;Encrypt=No;" with each value quoted the ODBC way, so that
// no value can add or change an attribute.
std::string connectionString(const ConnectionSettings& settings);

// The connection string that is used: the edited string with, when a
// password is given, "Pwd=" and the password quoted the ODBC way. Nullopt when
// the password cannot be written into a connection string.
std::optional<std::string> withPassword(std::string_view connection, std::string_view password);

}  // namespace picture
