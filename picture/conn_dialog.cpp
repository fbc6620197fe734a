#include "picture/conn_dialog.h"

#include "platform/kit/kit.h"

namespace picture {

namespace {

constexpr const char* kWin = "FormConn";

}  // namespace

ConnectionEdit editConnection(const std::string& connection) {
    ConnectionEdit edit;
    edit.connection = connection;
    if (kit::windowExists(kWin)) return edit;
    kit::defineWindow({.name = kWin,
                       .kind = kit::WindowKind::Modal,
                       .title = kit::cp("Строка подключения"),
                       .rect = {0, 0, 520, 150},
                       .center = true,
                       .font = {"MS Sans Serif", 8},
                       .noMaximize = true,
                       .noMinimize = true,
                       .noSize = true,
                       .onInit = [] { kit::setFocus(kWin, "EditConn"); }});
    kit::addLabel(
        kWin,
        {.name = "LabelConn", .rect = {10, 10, 300, 16}, .value = kit::cp("Строка подключения:")});
    kit::addTextBox(kWin, {.name = "EditConn", .rect = {10, 28, 500, 22}, .value = connection});
    kit::addLabel(kWin,
                  {.name = "LabelPwd", .rect = {10, 60, 300, 16}, .value = kit::cp("Пароль:")});
    kit::addTextBox(kWin, {.name = "EditPwd", .rect = {10, 78, 240, 22}, .password = true});
    kit::addButton(
        kWin, {.name = "ButtonOk", .rect = {330, 112, 85, 25}, .caption = "OK", .action = [&edit] {
                   edit.confirmed = true;
                   edit.connection = kit::getValue(kWin, "EditConn");
                   edit.password = kit::getValue(kWin, "EditPwd");
                   if (!edit.password.empty()) kit::registerSecret(edit.password);
                   kit::releaseWindow(kWin);
               }});
    kit::addButton(kWin, {.name = "ButtonCancel",
                          .rect = {425, 112, 85, 25},
                          .caption = kit::cp("Отмена"),
                          .action = [] { kit::releaseWindow(kWin); }});
    kit::addHotKey(kWin, "Escape", [] { kit::releaseWindow(kWin); });
    kit::activateWindow(kWin);
    if (!edit.confirmed) edit.connection = connection;
    return edit;
}

}  // namespace picture
