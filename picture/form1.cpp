/*
 * Builds the tool's main window and drives an export from it. MAIN loads picture.ini, seeds the
 * shared tool state with the connection string and defines Form1. Button1Click disables the
 * button, offers the connection editor and counts the query's rows. It then exports the rows while
 * advancing the progress bar, and appends start, end and duration lines to Memo2. All window
 * access goes through the kit by form and control name. One PictureExport session lives for the
 * whole run, so its connection is reused between exports.
 */
#include "picture/form1.h"

#include <QSysInfo>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "picture/conn_dialog.h"
#include "picture/core/count_query.h"
#include "picture/core/log_lines.h"
#include "picture/core/picture_export.h"
#include "picture/core/picture_settings.h"
#include "platform/kit/kit.h"

namespace picture {

namespace {

constexpr const char* kForm = "Form1";

// State shared by the handlers for the whole run. The session keeps its connection open between
// clicks, and the password survives later edits that leave it blank.
struct ToolState {
    PictureExport session;
    std::string connection;  // as edited, without the password
    std::string password;    // kept in memory only
};

// Created on first use and kept until the program ends.
ToolState& tool() {
    static ToolState s;
    return s;
}

void failed(const std::string& text) {
    kit::msgStop(text, "picture");
}

void log(const std::string& line) {
    const std::string now = kit::getValue(kForm, "Memo2");
    // Memo2's whole text is read back and rewritten with the line appended after a CRLF, with no
    // leading break when Memo2 is empty.
    kit::setValue(kForm, "Memo2", now.empty() ? line : now + "\r\n" + line);
}

os::LocalDateTime localNow() {
    // Wall-clock time, used only for the logged start and end. The duration is measured on the
    // steady clock instead.
    return os::toLocalDateTime(static_cast<std::int64_t>(std::time(nullptr)));
}

void editConnection() {
    ToolState& s = tool();
    const ConnectionEdit edit = picture::editConnection(s.connection);
    if (!edit.confirmed) return;
    s.connection = edit.connection;
    // An empty password field keeps the password entered before, so it need not be typed again for
    // each export.
    if (!edit.password.empty()) s.password = edit.password;
}

// The string that the queries connect with; false, after the stop box, when
// the password cannot be written into it.
bool useConnection() {
    ToolState& s = tool();
    const auto full = withPassword(s.connection, s.password);
    if (!full) {
        failed(kit::cp("Пароль содержит недопустимый символ"));
        return false;
    }
    s.session.setConnection(*full);
    return true;
}

void advanceProgress() {
    // The bar's value is read back as text, and atoi gives 0 for text it cannot parse.
    const int position = std::atoi(kit::getValue(kForm, "ProgressBar1").c_str());
    kit::setValue(kForm, "ProgressBar1", std::to_string(position + 1));
    // Pending messages are handled so the bar repaints and the window responds while the export
    // runs.
    kit::processPendingMessages();
}

void runExport() {
    editConnection();
    // The bar is reset before the count, so every export starts it again from 0.
    kit::setValue(kForm, "ProgressBar1", "0");
    // The connection must be set before ShowRecordCount runs its count query on the same session.
    // A failure in either ends the run before the start line is logged.
    if (!useConnection() || !ShowRecordCount()) return;
    const auto started = std::chrono::steady_clock::now();
    log(startLine(localNow()));
    const sql::Status exported =
        tool().session.exportRows(kit::getValue(kForm, "Memo1"), [](long) { advanceProgress(); });
    // On failure no end or duration line is logged, and the files already written stay.
    if (!exported.ok()) {
        failed(exported.message());
        return;
    }
    log(endLine(localNow()));
    log(durationLine(std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - started)));
}

void defineForm(const ConnectionSettings& settings) {
    kit::defineWindow({.name = kForm,
                       .kind = kit::WindowKind::Main,
                       .title = formCaption(settings),
                       .rect = {0, 0, 502, 308},
                       .center = true,
                       .font = {"MS Sans Serif", 8},
                       .noMaximize = true,
                       .noSize = true,
                       .onInit = [] { kit::setFocus(kForm, "Button1"); }});
    kit::addLabel(kForm,
                  {.name = "Label1", .rect = {0, 8, 74, 13}, .value = kit::cp("Поле запроса:")});
    kit::addEditBox(kForm, {.name = "Memo1",
                            .rect = {0, 24, 505, 113},
                            .value = "select * from sep22d",
                            .font = kit::Font{"Arial", 12}});
    kit::setToolTip(kForm, "Memo1", kit::cp("Поле для ввода запроса"));
    kit::addButton(kForm,
                   {.name = "Button1",
                    .rect = {8, 152, 75, 25},
                    .caption = kit::cp("Выгрузить"),
                    .action = Button1Click,
                    .toolTip = kit::cp("При нажатии этой кнопки начнется выгрузка картинок")});
    kit::addProgressBar(kForm, {.name = "ProgressBar1",
                                .rect = {96, 152, 401, 17},
                                .maximum = 4501577,
                                .toolTip = kit::cp("Строка состояния")});
    // Arial of 15 pixels.
    kit::addEditBox(kForm, {.name = "Memo2",
                            .rect = {0, 192, 505, 97},
                            .readOnly = true,
                            .font = kit::Font{"Arial", 11}});
    kit::setToolTip(kForm, "Memo2", kit::cp("Поле вывода служебных сообщений"));
    kit::addStatusBar(kForm, {.name = "StatusBar1", .rect = {0, 289, 502, 19}});
}

}  // namespace

bool ShowRecordCount() {
    kit::Routine r("ShowRecordCount");
    const auto query = countQueryFor(kit::getValue(kForm, "Memo1"));
    // Having no count query (the query holds no " from ") is not a failure. The export then runs
    // with the bar's maximum unchanged.
    if (!query) return true;
    PictureExport::Count count;
    if (const sql::Status s = tool().session.count(*query, count); !s.ok()) {
        failed(s.message());
        return false;
    }
    // The counted rows replace the bar's fixed maximum, so the bar is full at the last row.
    kit::setProgressMaximum(kForm, "ProgressBar1", count.value);
    log(countLine(count.text));
    return true;
}

void Button1Click() {
    kit::Routine r("Button1Click");
    // The button stays disabled while the export handles pending messages, so a click on it then
    // cannot start a second export inside the first.
    kit::setEnabled(kForm, "Button1", false);
    runExport();
    kit::setEnabled(kForm, "Button1", true);
}

void MAIN() {
    const SettingsResult loaded = loadSettings(kit::fromQt(QSysInfo::machineHostName()));
    ToolState& s = tool();
    s.connection = connectionString(loaded.settings);
    defineForm(loaded.settings);
    // A settings error is shown after Form1 is defined, and the tool goes on with whatever
    // settings were read.
    if (!loaded.error.empty()) kit::msgExclamation(loaded.error);
    kit::activateWindow(kForm);
}

}  // namespace picture
