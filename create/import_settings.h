// The installation's settings of the SQL Server import, kept in the text file
// create.ini of the program folder (UTF-8, one "key=value" a line, "#" starts
// a comment line, blank lines ignored):
//
//   sqlserver=NAME          one line per server offered, the first the default
//   sqlpassword=b64:TEXT    one line per password offered, TEXT the base64 of
//                           the password's UTF-8 bytes
//   slowserver=NAME         the server after whose disconnection the import
//                           waits; without this line the fourth server, and
//                           with an empty value no server
//
// Base64 keeps the passwords out of plain sight in the file; it is an
// encoding, not encryption: anyone who can read the file can decode them.
// A file holding passwords must therefore be readable by its owner alone
// (chmod 600), or the builder refuses it. A password line can be made with
//   printf 'sqlpassword=b64:%s\n' "$(printf '%s' 'PASSWORD' | base64 -w0)"
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace create {

inline constexpr const char* kImportSettingsFile = "create.ini";

struct ImportSettings {
    std::vector<std::string> ASQLSERVERS;    // code page 1251
    std::vector<std::string> ASQLPASSWORDS;  // code page 1251, decoded
    std::string CSLOWSERVER;                 // code page 1251
};

struct ImportSettingsResult {
    std::optional<ImportSettings> settings;
    std::string error;  // code page 1251; set when settings is empty
};

// Reads the settings from the text of a create.ini. Fails, naming the line,
// for a line without "=", an unknown key, a password not in the "b64:" form
// or not valid base64, or a text that is not UTF-8.
ImportSettingsResult parseImportSettings(std::string_view text);

// Reads create.ini from the current folder; a missing file gives empty lists
// and no slow server. Fails as parseImportSettings, when the file exists but
// cannot be read, and when it holds passwords that its group or others may
// read (the message names the file and the chmod that mends it).
ImportSettingsResult loadImportSettings();

// The settings line of a password ("b64:..."), for writing the file.
std::string encodeImportPassword(std::string_view cp1251Password);

}  // namespace create
