#include "arv3/letters.h"

#include "arv3/actions.h"
#include "arv3/core/letter_file.h"
#include "arv3/core/trim.h"
#include "arv3/ftp_exchange.h"
#include "arv3/installation_settings.h"
#include "arv3/state.h"
#include "platform/kit/kit.h"
#include "platform/os/clipboard.h"

namespace arv3 {
namespace {

constexpr const char* W = kLetterWindow;

void addText(const char* name, kit::Rect rect, const char* text) {
    kit::addLabel(W, {.name = name, .rect = rect, .value = kit::cp(text), .color = kit::kBlack});
}

void addField(const char* name, kit::Rect rect) {
    kit::addEditBox(W, {.name = name, .rect = rect, .value = " ", .noScrollBars = true});
}

const bool letterBound = bindAction("PRELETTER1", PRELETTER1);

}  // namespace

void PRELETTER1() {
    kit::Routine r("PRELETTER1");
    ProgramState& s = state();
    s.CTITLEL = kit::cp("Обратная связь");
    if (ALTONLYONEINSTANCEL(s.CTITLEL)) LETTER1();
}

bool ALTONLYONEINSTANCEL(const kit::Text& title) {
    return !kit::activateWindowTitled(title);
}

void LETTER1() {
    kit::Routine r("LETTER1");
    const ProgramState& s = state();
    const kit::Text CDEVMAIL = readInstallationSettings(s.TEKDIR).devmail;
    kit::defineWindow({.name = W,
                       .kind = kit::WindowKind::Child,
                       .title = s.CTITLEL,
                       .rect = {0, 0, 900, 780},
                       .center = true,
                       .font = {"Arial", s.VFONTSIZE},
                       .noMaximize = true,
                       .noMinimize = true});
    addText("LABEL_1", {20, 10, 650, 0},
            "Мы будем благодарны вам за любые замечания и предложения по доработке программы.");
    addText("LABEL_21", {20, 30, 500, 0}, "Вы можете их отправить письмом по адресу");
    kit::addLabel(W, {.name = "LABEL_22",
                      .rect = {295, 30, 150, 0},
                      .value = CDEVMAIL,
                      .bold = true,
                      .color = kit::kBlue,
                      .action = [CDEVMAIL] { (void)os::setClipboardText(kit::utf8(CDEVMAIL)); },
                      .toolTip = kit::cp("копировать e-mail")});
    addText("LABEL_23", {424, 30, 500, 0},
            "или заполнить форму ниже и нажмите кнопку «Отправить сообщение».");
    addText("LABEL_4", {20, 70, 750, 0}, "Представьтесь:      (необязательно)");
    addField("EditBox_1", {20, 90, 840, 50});
    addText("LABEL_5", {20, 160, 750, 0},
            "Ваша почта для ответа:      (необязательно, но без нее мы не сможем вам ответить)");
    addField("EditBox_2", {20, 180, 840, 50});
    addText("LABEL_6", {20, 250, 750, 0}, "Текст сообщения:      (обязательно)");
    addField("EditBox_3", {20, 270, 840, 400});
    kit::addButton(W, {.name = "Button_S01",
                       .rect = {340, 690, 150, 25},
                       .caption = kit::cp("Отправить сообщение"),
                       .action = PREFTPCONNECT11});
    kit::addHotKey(W, "Escape", [] { kit::releaseWindow(W); });
    kit::activateWindow(W);
}

void PREFTPCONNECT11() {
    kit::Routine r("PREFTPCONNECT11");
    const kit::Text message = kit::getValue(W, "EditBox_3");
    if (trimBoth(message).size() <= 4) return;
    // The edit boxes give their line breaks as CR LF.
    state().CLETTERTEXT =
        letterText(kit::getValue(W, "EditBox_1"), kit::getValue(W, "EditBox_2"), message);
    FTPCONNECT(kWayLetter);
}

}  // namespace arv3
