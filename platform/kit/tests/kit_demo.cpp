// A small program on the kit that the scenario tests drive: one window of each
// kind and one control of each kind, each reporting what it saw in LBL_OUT.
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/kit/kit.h"
#include "platform/kit/scenario_calls.h"

namespace {

using kit::cp;

void out(const std::string& text) {
    kit::setValue("Demo", "LBL_OUT", text);
}

// Appends a line to released.txt in the current folder.
void note(const std::string& line) {
    if (std::FILE* f = std::fopen("released.txt", "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

// A field in memory, standing in for a table field.
struct MemoryField : kit::FieldBinding {
    std::string value;
    explicit MemoryField(std::string v) : value(std::move(v)) {}
    std::string readText() override { return value; }
    void writeText(const std::string& v) override { value = v; }
};

auto gFlag = std::make_shared<MemoryField>("T");
auto gName = std::make_shared<MemoryField>("Old name");
int gChanges = 0;

void openModal() {
    kit::defineWindow({.name = "Win_M",
                       .kind = kit::WindowKind::Modal,
                       .title = cp("Модальное"),
                       .rect = {0, 0, 300, 200},
                       .center = true,
                       .onRelease = [] { note("release Win_M"); }});
    kit::addTextBox("Win_M", {.name = "TXT_M", .rect = {10, 10, 200, 0}});
    kit::addButton("Win_M",
                   {.name = "BTN_OK", .rect = {10, 50, 80, 28}, .caption = "OK", .action = [] {
                        kit::setValue("Demo", "LBL_OUT", kit::getValue("Win_M", "TXT_M"));
                        kit::releaseWindow("Win_M");
                    }});
    kit::activateWindow("Win_M");
    out("modal closed");
}

void openChild() {
    kit::defineWindow({.name = "Win_C",
                       .kind = kit::WindowKind::Child,
                       .title = cp("Дочернее"),
                       .rect = {50, 50, 300, 200},
                       .onRelease = [] { note("release Win_C"); }});
    kit::addLabel("Win_C", {.name = "LBL_C", .rect = {10, 10, 200, 0}, .value = "child"});
    kit::activateWindow("Win_C");
}

bool gBoxFirst = false;

void MAIN() {
    // A box before any window, as a program that asks at start.
    const bool startYes = gBoxFirst && kit::msgYesNo(cp("Начать?"), "", kit::kIconQuestion);
    kit::defineWindow({.name = "Demo",
                       .kind = kit::WindowKind::Main,
                       .title = cp("Демо кит"),
                       .rect = {0, 0, 800, 600},
                       .center = true,
                       .font = {"Arial", 10},
                       .icon = "demo.ico",
                       .noMaximize = true,
                       .enterMovesFocus = true,
                       .onRelease = [] { note("release Demo"); }});
    kit::setReleaseHook([] { note("hook"); });
    kit::setMainMenu("Demo", {{cp("Файл"),
                               {{.name = "MNU_OPEN", .caption = cp("Открыть"), .action = openModal},
                                {.separator = true},
                                {.name = "MNU_OFF",
                                 .caption = "Off",
                                 .action = [] { out("off"); },
                                 .enabled = false}}}});
    kit::addHotKey("Demo", "F1", [] { out("help"); });
    kit::addHotKey("Demo", "F2", [] { out("focus " + kit::focusedControl("Demo")); });
    kit::addLabel("Demo", {.name = "LBL",
                           .rect = {10, 10, 200, 0},
                           .value = cp("Привет"),
                           .bold = true,
                           .action = [] { out("label clicked"); }});
    kit::addLabel("Demo", {.name = "LBL_OUT", .rect = {220, 10, 400, 0}});
    kit::addLabel("Demo", {.name = "LBL_CHG", .rect = {220, 40, 100, 0}, .value = "0"});
    kit::addButton(
        "Demo", {.name = "BTN_HELLO", .rect = {10, 40, 100, 28}, .caption = "Hello", .action = [] {
                     out("hello");
                 }});
    kit::addComboBox(
        "Demo", {.name = "CMB",
                 .rect = {10, 80, 200, 0},
                 .items = {"", "alpha", cp("бета")},
                 .selected = 1,
                 .dropHeight = 300,
                 .upperCase = true,
                 .onChange = [] { kit::setValue("Demo", "LBL_CHG", std::to_string(++gChanges)); },
                 .onLostFocus = [] { out("lost " + kit::getValue("Demo", "CMB")); }});
    kit::addTextBox("Demo", {.name = "TXT", .rect = {10, 110, 200, 0}, .maxLength = 5});
    kit::addTextBox(
        "Demo", {.name = "NUM",
                 .rect = {10, 140, 100, 0},
                 .numeric = true,
                 .align = kit::Align::Right,
                 .onChange = [] { out(kit::formatNumber(kit::getNumber("Demo", "NUM") * 2)); }});
    kit::addTextBox("Demo", {.name = "TXT_NAME", .rect = {120, 140, 150, 0}, .field = gName});
    kit::addCheckBox("Demo", {.name = "CHK",
                              .rect = {10, 170, 200, 0},
                              .caption = "Flag",
                              .field = gFlag,
                              .saveOnChange = true});
    kit::addButton(
        "Demo",
        {.name = "BTN_FIELDS", .rect = {300, 170, 100, 28}, .caption = "Fields", .action = [] {
             kit::save("Demo", "TXT_NAME");
             out("flag=" + gFlag->value + " name=" + gName->value);
         }});
    kit::addGrid(
        "Demo",
        {.name = "GRD",
         .rect = {10, 210, 360, 150},
         .columns = {{.header = cp("Код"), .width = 80, .sortable = true},
                     {.header = cp("Имя"), .width = 150, .sortable = true},
                     {.header = "", .width = 0}},
         .rows = {{"B2", cp("Борис"), "1"}, {"A1", "Anna", "2"}, {"C3", "Clara", "3"}},
         .onChange =
             [] { out("row " + kit::cell("Demo", "GRD", kit::currentRow("Demo", "GRD"), 3)); },
         .onDblClick =
             [] { out("dbl " + kit::cell("Demo", "GRD", kit::currentRow("Demo", "GRD"), 3)); }});
    kit::addGrid("Demo",
                 {.name = "TSB",
                  .rect = {380, 210, 300, 150},
                  .columns = {{.header = cp("Выпуск"), .width = 100, .align = kit::Align::Right},
                              {.header = cp("Выбор"), .width = 100, .checkBox = true}},
                  .rows = {{"001", ".F."}, {"002", ".F."}},
                  .onToggle = [](int row, int, bool on) {
                      out("toggle " + std::to_string(row) + (on ? " on" : " off"));
                  }});
    kit::addListBox(
        "Demo",
        {.name = "LST",
         .rect = {10, 370, 200, 80},
         .items = {"one", "two"},
         .onDblClick = [] { out("list " + std::to_string(kit::currentRow("Demo", "LST"))); },
         .onEnter = [] { out("enter " + std::to_string(kit::currentRow("Demo", "LST"))); }});
    kit::addEditBox(
        "Demo", {.name = "EDT", .rect = {220, 370, 200, 80}, .value = "a\r\nb", .onChange = [] {
                     const std::string text = kit::getValue("Demo", "EDT");
                     out("breaks " + std::to_string(std::count(text.begin(), text.end(), '\n')));
                 }});
    kit::addProgressBar("Demo", {.name = "PRG", .rect = {430, 370, 200, 17}, .maximum = 10});
    kit::addStatusBar("Demo", {.name = "STB", .rect = {430, 400, 200, 19}, .value = "ready"});
    kit::addButton(
        "Demo",
        {.name = "BTN_MODAL", .rect = {450, 40, 100, 28}, .caption = "Modal", .action = openModal});
    kit::addButton(
        "Demo", {.name = "BTN_CHILD", .rect = {560, 40, 100, 28}, .caption = "Child", .action = [] {
                     if (kit::windowExists("Win_C")) {
                         kit::bringToFront("Win_C");
                     } else {
                         openChild();
                     }
                 }});
    kit::addButton(
        "Demo", {.name = "BTN_TWICE", .rect = {670, 40, 100, 28}, .caption = "Twice", .action = [] {
                     openChild();
                     openChild();
                 }});
    kit::addButton("Demo",
                   {.name = "BTN_ASK", .rect = {450, 80, 100, 28}, .caption = "Ask", .action = [] {
                        const bool yes =
                            kit::msgYesNo(cp("Удалить?\r\nТочно"), cp("Вопрос"), "ALERT_ICO");
                        out(yes ? "yes" : "no");
                    }});
    kit::addButton(
        "Demo", {.name = "BTN_LOCK", .rect = {560, 80, 100, 28}, .caption = "Lock", .action = [] {
                     kit::setInteractiveClose(false);
                 }});
    kit::addButton("Demo", {.name = "BTN_UNLOCK",
                            .rect = {670, 80, 100, 28},
                            .caption = "Unlock",
                            .action = [] { kit::setInteractiveClose(true); }});
    kit::addButton(
        "Demo", {.name = "BTN_FAIL", .rect = {450, 120, 100, 28}, .caption = "Fail", .action = [] {
                     kit::registerSecret("hunter2");
                     kit::Routine r("DEMO_FAIL");
                     throw std::runtime_error("boom hunter2 PWD={x;y};UID=sa");
                 }});
    kit::addButton("Demo", {.name = "BTN_BADNAME",
                            .rect = {560, 120, 100, 28},
                            .caption = "Bad",
                            .action = [] { kit::setValue("Nowhere", "X", "1"); }});
    kit::addButton("Demo", {.name = "BTN_LATER",
                            .rect = {670, 120, 100, 28},
                            .caption = "Later",
                            .action = [] { QTimer::singleShot(300, [] { out("later"); }); }});
    kit::addButton(
        "Demo", {.name = "BTN_BUSY", .rect = {450, 160, 100, 28}, .caption = "Busy", .action = [] {
                     // A worker that lets pending messages be processed.
                     for (int i = 0; i < 200 && kit::getValue("Demo", "LBL_OUT") != "stop"; ++i) {
                         kit::processPendingMessages();
                         QThread::msleep(5);
                     }
                     kit::setValue("Demo", "LBL_CHG", "worker done");
                 }});
    kit::addButton(
        "Demo", {.name = "BTN_STOP", .rect = {560, 160, 100, 28}, .caption = "Stop", .action = [] {
                     out("stop");
                 }});
    if (gBoxFirst) out(startYes ? "start yes" : "start no");
    kit::setFocus("Demo", "GRD");
    kit::activateWindow("Demo");
}

}  // namespace

int main(int argc, char** argv) {
    kit::registerScenarioCall("SHOWCALL", [](int n) { out("call " + std::to_string(n)); });
    kit::Application app(argc, argv);
    gBoxFirst = argc > 1 && std::string(argv[1]) == "boxfirst";
    return app.run(MAIN);
}
