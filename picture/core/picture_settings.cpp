/*
 * Reads picture.ini into connection settings and turns them into the window caption and an ODBC
 * connection string. parseSettings starts from the defaults and walks the lines that settingLines
 * splits out. Each good line overwrites one field with its value converted to code page 1251. Bad
 * lines are skipped, and only the first is reported. loadSettings adds the file access, and
 * withPassword appends a quoted password to whatever string the user edited.
 */
#include "picture/core/picture_settings.h"

#include "platform/os/files.h"
#include "platform/sql/connection_string.h"
#include "platform/text/codepage.h"
#include "platform/text/setting_lines.h"

namespace picture {

namespace {

std::string lineError(int line, const char* what) {
    return text::utf8ToCp1251(std::string(kSettingsFile) + ", строка " + std::to_string(line) +
                              ": " + what);
}

}  // namespace

SettingsResult parseSettings(std::string_view text, const std::string& hostName) {
    SettingsResult out;
    // Defaults are set first, so a key that is present overwrites them and a missing key keeps
    // them. A repeated key keeps its last value.
    out.settings.catalog = "norv";
    out.settings.workstation = hostName;
    for (const text::SettingLine& line : text::settingLines(text)) {
        const int number = line.number;
        const char* fault = nullptr;
        if (!line.assigned) fault = "нет знака \"=\"";
        // A NUL byte overrides a missing "=" as the fault, so each line reports one fault at most.
        if (line.text.find('\0') != std::string_view::npos) fault = "недопустимый символ";
        std::string* value = nullptr;
        if (!fault) {
            const std::string_view key = line.key;
            if (key == "server") value = &out.settings.server;
            if (key == "catalog") value = &out.settings.catalog;
            if (key == "workstation") value = &out.settings.workstation;
            if (!value) fault = "неизвестный параметр";
        }
        if (fault) {
            if (out.error.empty()) out.error = lineError(number, fault);
            continue;
        }
        *value = text::utf8ToCp1251(line.value);
    }
    return out;
}

SettingsResult loadSettings(const std::string& hostName) {
    // A missing file is not an error: the defaults come back with an empty error.
    if (!os::fileExists(kSettingsFile)) return parseSettings("", hostName);
    const auto file = os::readFile(kSettingsFile);
    if (!file) {
        SettingsResult defaults = parseSettings("", hostName);
        defaults.error =
            text::utf8ToCp1251(std::string("Не удается прочитать файл ") + kSettingsFile);
        return defaults;
    }
    return parseSettings(file.value, hostName);
}

std::string formCaption(const ConnectionSettings& s) {
    return text::utf8ToCp1251("Выгрузка картинок  ---  ") + s.server + "  " + s.catalog + " ";
}

std::string connectionString(const ConnectionSettings& s) {
    // The driver name is written in braces as the driver managers expect it.
    const auto rest = sql::buildConnectionString({{"Server", s.server},
                                                  {"Database", s.catalog},
                                                  {"Trusted_Connection", "Yes"},
                                                  {"WSID", s.workstation},
                                                  {"AutoTranslate", "Yes"},
                                                  {"Encrypt", "No"}});
    // If buildConnectionString gives nothing, only the driver part remains.
    return "Driver={SQL Server};" + rest.value_or("");
}

std::optional<std::string> withPassword(std::string_view connection, std::string_view password) {
    std::string out(connection);
    // An empty password leaves the edited string as it is, with no Pwd attribute.
    if (password.empty()) return out;
    const auto quoted = sql::quoteAttributeValue(password);
    // Nullopt when the password has no quoted form, for example one holding a NUL byte.
    if (!quoted) return std::nullopt;
    // A separator is added only when the string does not already end in one. For example, "Uid=u"
    // and "p;w}" give "Uid=u;Pwd={p;w}}};".
    if (!out.empty() && out.back() != ';') out += ';';
    return out + "Pwd=" + *quoted + ";";
}

}  // namespace picture
