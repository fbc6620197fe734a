#include "platform/kit/boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <optional>

#include "platform/kit/application.h"
#include "platform/kit/fonts.h"
#include "platform/kit/resources.h"
#include "platform/kit/scenario_runner.h"
#include "platform/kit/text.h"

namespace kit {
namespace {

std::optional<Font>& boxFont() {
    static std::optional<Font> f;
    return f;
}

QMessageBox::Icon qtIcon(const std::string& icon) {
    if (icon == kIconStop || icon == "STOP_ICO") return QMessageBox::Critical;
    if (icon == kIconExclamation || icon == "ALERT_ICO") return QMessageBox::Warning;
    if (icon == kIconQuestion) return QMessageBox::Question;
    if (icon.empty()) return QMessageBox::NoIcon;
    return QMessageBox::Information;
}

QString qtText(const Text& text) {
    QString q = toQt(text);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return q;
}

int scriptedAnswer(const Box& box, const std::vector<Text>& buttons, int def) {
    int chosen = def;
    if (const auto answer = detail::takeAnswer()) {
        chosen = -1;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i] == *answer) chosen = static_cast<int>(i);
        }
        if (chosen < 0) {
            detail::scenarioRecordBox(box.icon, box.title, box.text, std::nullopt, box.topmost);
            detail::scenarioFail("no button " + utf8(*answer) + " in box");
        }
    }
    detail::scenarioRecordBox(box.icon, box.title, box.text,
                              buttons[static_cast<std::size_t>(chosen)], box.topmost);
    return chosen;
}

}  // namespace

int showBox(const Box& box) {
    std::vector<Text> buttons = box.buttons;
    if (buttons.empty()) buttons.push_back(kitTexts().ok);
    const int last = static_cast<int>(buttons.size()) - 1;
    const int def = box.defaultButton >= 0 && box.defaultButton <= last ? box.defaultButton : 0;
    const int cancel = box.cancelButton >= 0 && box.cancelButton <= last ? box.cancelButton : last;
    if (detail::scenarioActive()) return scriptedAnswer(box, buttons, def);

    QMessageBox mb(qtIcon(box.icon), qtText(box.title), qtText(box.text), QMessageBox::NoButton,
                   QApplication::activeWindow());
    if (boxFont()) mb.setFont(detail::withFont(mb.font(), *boxFont()));
    // A program icon resource stands in for the standard icon when present.
    const bool standard = box.icon == kIconInfo || box.icon == kIconStop ||
                          box.icon == kIconExclamation || box.icon == kIconQuestion;
    if (const std::string file = standard ? "" : resolveResource(box.icon); !file.empty()) {
        const QPixmap pixmap(QString::fromStdString(file));
        if (!pixmap.isNull()) mb.setIconPixmap(pixmap.scaled(32, 32, Qt::KeepAspectRatio));
    }
    std::vector<QPushButton*> qb;
    for (const Text& caption : buttons)
        qb.push_back(mb.addButton(toQt(caption), QMessageBox::ActionRole));
    mb.setDefaultButton(qb[static_cast<std::size_t>(def)]);
    mb.setEscapeButton(qb[static_cast<std::size_t>(cancel)]);
    if (box.topmost) mb.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (box.sound) QApplication::beep();
    mb.exec();
    for (std::size_t i = 0; i < qb.size(); ++i) {
        if (mb.clickedButton() == qb[i]) return static_cast<int>(i);
    }
    return cancel;
}

void msgInfo(const Text& text, const Text& title, const std::string& icon) {
    Box b;
    b.icon = icon;
    b.title = title;
    b.text = text;
    showBox(b);
}

void msgStop(const Text& text, const Text& title) {
    msgInfo(text, title, kIconStop);
}

void msgExclamation(const Text& text, const Text& title) {
    msgInfo(text, title, kIconExclamation);
}

bool msgYesNo(const Text& text, const Text& title, const std::string& icon, bool defaultYes) {
    Box b;
    b.icon = icon;
    b.title = title;
    b.text = text;
    b.buttons = {kitTexts().yes, kitTexts().no};
    b.defaultButton = defaultYes ? 0 : 1;
    b.cancelButton = 1;
    return showBox(b) == 0;
}

void setBoxFont(const Font& font) {
    boxFont() = font;
}
void resetBoxFont() {
    boxFont().reset();
}

}  // namespace kit
