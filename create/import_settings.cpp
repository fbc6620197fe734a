/*
 * Reads the installation's import settings from create.ini. loadImportSettings checks that the
 * file exists, reads at most 1 MiB of it and hands the text to parseImportSettings. That function
 * walks the setting lines, stops at the first bad line with a message naming its number, and
 * stores every value converted from UTF-8 to code page 1251. The loaded result is then refused
 * when it holds passwords and the file is readable by others. encodeImportPassword produces the
 * password line that parseImportSettings decodes back.
 */
#include "create/import_settings.h"

#include <QByteArray>
#include <QString>
#include <filesystem>

#include "platform/kit/text.h"
#include "platform/os/attributes.h"
#include "platform/os/files.h"
#include "platform/text/codepage.h"
#include "platform/text/setting_lines.h"

namespace create {
namespace {

constexpr std::string_view kPasswordPrefix = "b64:";

// Strict UTF-8 check, so that a file written in code page 1251 is refused
// rather than read as garbage.
bool validUtf8(std::string_view s) {
    const QByteArray bytes(s.data(), static_cast<qsizetype>(s.size()));
    // Invalid bytes become replacement characters when decoded, so re-encoding differs from the
    // input exactly when the input is not valid UTF-8.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// Gives empty settings and a message such as "create.ini, строка 2: неизвестный параметр.", with
// the period added here.
ImportSettingsResult failure(int line, const char* what) {
    return {std::nullopt, kit::cp(std::string(kImportSettingsFile) + ", строка " +
                                  std::to_string(line) + ": " + what + ".")};
}

}  // namespace

ImportSettingsResult parseImportSettings(std::string_view text) {
    ImportSettings out;
    // Tells an empty "slowserver=" line apart from no line at all, since an empty value must
    // cancel the default to the fourth server. With several slowserver lines, the last one wins.
    bool slowGiven = false;
    for (const text::SettingLine& line : text::settingLines(text)) {
        const int number = line.number;
        if (!validUtf8(line.text)) return failure(number, "текст не в кодировке UTF-8");
        if (!line.assigned) return failure(number, "нет знака \"=\"");
        const std::string_view key = line.key;
        const std::string_view value = line.value;
        if (key == "sqlserver") {
            out.ASQLSERVERS.push_back(text::utf8ToCp1251(value));
        } else if (key == "slowserver") {
            out.CSLOWSERVER = text::utf8ToCp1251(value);
            slowGiven = true;
        } else if (key == "sqlpassword") {
            // The prefix is checked before decoding, so an empty value fails here as well.
            if (value.substr(0, kPasswordPrefix.size()) != kPasswordPrefix)
                return failure(number, "пароль должен начинаться с b64: и быть записан в base64");
            const std::string_view coded = value.substr(kPasswordPrefix.size());
            const auto decoded = QByteArray::fromBase64Encoding(
                QByteArray(coded.data(), static_cast<qsizetype>(coded.size())),
                QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) return failure(number, "пароль не в кодировке base64");
            const std::string utf8Password(decoded.decoded.constData(),
                                           static_cast<std::size_t>(decoded.decoded.size()));
            if (!validUtf8(utf8Password)) return failure(number, "пароль не в кодировке UTF-8");
            out.ASQLPASSWORDS.push_back(text::utf8ToCp1251(utf8Password));
        } else {
            return failure(number, "неизвестный параметр");
        }
    }
    // With four or more servers and no slowserver line, ASQLSERVERS[3] becomes the slow server;
    // with three or fewer, it stays empty.
    if (!slowGiven && out.ASQLSERVERS.size() >= 4) out.CSLOWSERVER = out.ASQLSERVERS[3];
    return {std::move(out), {}};
}

ImportSettingsResult loadImportSettings() {
    std::error_code ec;
    // A missing file gives empty settings and no error. An error while checking is also taken as
    // no file, since exists() with an error code then returns false.
    if (!std::filesystem::exists(kImportSettingsFile, ec)) return {ImportSettings{}, {}};
    // A settings file of a few lines; a FIFO, a device or megabytes are none.
    const auto text = os::readSmallFile(kImportSettingsFile, 1 << 20);
    if (!text)
        return {std::nullopt,
                kit::cp(std::string("Не удается прочитать файл ") + kImportSettingsFile + ".")};
    ImportSettingsResult result = parseImportSettings(text.value);
    // Base64 hides nothing: like any file of passwords it is for its owner's
    // eyes only.
    if (result.settings && !result.settings->ASQLPASSWORDS.empty() &&
        os::readableByOthers(kImportSettingsFile)) {
        // The absolute path makes the quoted chmod command work from any folder.
        const std::string path = std::filesystem::absolute(kImportSettingsFile, ec).string();
        return {std::nullopt, kit::cp("Файл " + path +
                                      " хранит пароли и доступен для чтения другим "
                                      "пользователям.\r\nЗакройте им доступ командой «chmod 600 " +
                                      path + "».")};
    }
    return result;
}

std::string encodeImportPassword(std::string_view cp1251Password) {
    // Converts to UTF-8 first so that the base64 carries the same bytes parseImportSettings
    // expects to decode and validate as UTF-8.
    const std::string utf8 = text::cp1251ToUtf8(cp1251Password);
    return std::string(kPasswordPrefix) +
           QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size())).toBase64().toStdString();
}

}  // namespace create
