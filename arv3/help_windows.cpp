/*
 * Builds the three small child windows of the search program: help, About and the read-only-medium
 * welcome. Menu actions go through openOnce, which refuses while LBLOCK is set and stores the
 * title in CTITLEH. It then calls the builder only when no window already has that title, and the
 * builders read CTITLEH for the window title. Window texts come from tables of named labels with
 * fixed top offsets. The help window adds clickable labels that copy addresses from arv3.ini or
 * open the site, and each window closes with Esc.
 */
#include "arv3/help_windows.h"

#include "arv3/actions.h"
#include "arv3/installation_settings.h"
#include "arv3/site_address.h"
#include "arv3/startup_values.h"
#include "arv3/state.h"
#include "platform/kit/kit.h"
#include "platform/os/clipboard.h"
#include "platform/os/desktop_open.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

// One static label: its control name, its top offset and its text.
struct Line {
    const char* name;
    int top;
    const char* text;  // UTF-8
};

// Tops step by 20, with a gap of 40 where a link label goes in between. LABEL_15 is at 410, the
// site link at 430, LABEL_15b at 450, the updater link at 470 and LABEL_17 at 490. The mail link
// sits at 590, under LABEL_20 at 570.
const Line kHelpLines[] = {
    {"LABEL_01", 10,
     "Компьютерная программа «АРВ-3» служит для удобного поиска рефератов изобретений."},
    {"LABEL_02", 30,
     "В левой части экрана располагается список найденных документов. Его можно упорядочить,"},
    {"LABEL_03", 50, "нажимая на заголовки столбцов."},
    {"LABEL_03a", 70,
     "Справа — задаются условия поиска. Заполненные поля трактуются с условием «И»."},
    {"LABEL_04", 90, "Выбранный из списка документ открывается в отдельном окне."},
    {"LABEL_05", 110,
     "Расположение окон можно регулировать, если это разрешено в настройках программы."},
    {"LABEL_06", 150,
     "В некоторых полях для поиска есть опция «Строгое соответствие». Это означает, что поиск "
     "будет"},
    {"LABEL_07", 170, "происходить в строгом соответствии с этим словом."},
    {"LABEL_08", 190,
     "Если снять эту галочку, то программа будет подбирать похожие варианты, например, находить"},
    {"LABEL_09", 210,
     "некоторые слова написанные с ошибкой, разные формы слова — "
     "государственный/государственные"},
    {"LABEL_10", 230,
     "и т.п. Но при этом могут выдаваться и ошибочные варианты, особенно если запрошенное слово"},
    {"LABEL_11", 250, "очень короткое."},
    {"LABEL_11a", 270,
     "При поиске по нескольким полям только одно поле может быть с нестрогим соответствием."},
    {"LABEL_11b", 290, "Слова, найденные при поиске, выделяются красным шрифтом."},
    {"LABEL_11c", 310, "При поиске с нестрогим соответствием выделения этих слов не просходит."},
    {"LABEL_12", 350, "Рекомендуется периодически проверять наличие обновлений программы."},
    {"LABEL_13", 370,
     "Если на компьютере, где она установлена, есть выход в интернет, то их можно устанавливать"},
    {"LABEL_14", 390, "автоматически, в главном меню есть соответствующий пункт."},
    {"LABEL_15", 410, "Либо можно скачивать файлы обновлений по адресу:"},
    {"LABEL_15b", 450, "Сам файл обновления можно скачать по этому адресу:"},
    {"LABEL_17", 490, "Скачанный файл нужно будет скопировать в папку с программой и запустить."},
    {"LABEL_18", 510, "Программа при этом должна быть закрыта."},
    {"LABEL_19", 550,
     "Мы будем благодарны вам за любые замечания и предложения по доработке программы."},
    {"LABEL_20", 570,
     "Вы можете их отправить через специальную форму из главного меню или письмом по адресу:"},
};

// LABEL_1 is added in CDDEMO, since its text joins kMakerName; the names here need not follow
// their top order.
const Line kWelcomeLines[] = {
    {"LABEL_2", 30, "В ней учтен опыт двух наших прежних программ поиска патентных документов."},
    {"LABEL_5", 70,
     "Вы можете запускать программу «АРВ-3» с CD/DVD-диска, но скопировав ее на жесткий диск"},
    {"LABEL_6", 90,
     "компьютера и запуская оттуда вы получите возможность менять настройки и получать новые "
     "версии"},
    {"LABEL_7", 110, "программы."},
    {"LABEL_3", 150,
     "Пишите нам свои свои замечания и предложения, мы будем их использовать при разработке"},
    {"LABEL_4", 170, "новых версий программы."},
    {"LABEL_8", 210, "Нажмите «Помощь» или F1 для получения краткой справки по работе программы."},
};

// Reads arv3.ini afresh on each call, so a changed file shows at the next window or click.
InstallationSettings settings() {
    return readInstallationSettings(state().TEKDIR);
}

// The address alone goes to the clipboard; a clipboard that fails keeps what it had.
void copyToClipboard(const kit::Text& address) {
    (void)os::setClipboardText(text::cp1251ToUtf8(address));
}

// A centred child window without maximise or minimise, whose Esc hot key releases it by name. The
// lambda keeps its own copy of the name rather than the caller's pointer.
void defineChild(const char* window, const kit::Text& title, int width, int height, int fontSize,
                 std::optional<kit::Color> background = std::nullopt) {
    kit::defineWindow({.name = window,
                       .kind = kit::WindowKind::Child,
                       .title = title,
                       .rect = {0, 0, width, height},
                       .center = true,
                       .font = {"Arial", fontSize},
                       .noMaximize = true,
                       .noMinimize = true,
                       .background = background});
    const std::string name = window;
    kit::addHotKey(window, "Esc", [name] { kit::releaseWindow(name); });
}

// Adds one black label per table entry in [begin, end), each at the given left offset and 650
// wide, its UTF-8 text passed through kit::cp.
void addLines(const char* window, int left, const Line* begin, const Line* end) {
    for (const Line* l = begin; l != end; ++l) {
        kit::addLabel(window, {.name = l->name,
                               .rect = {left, l->top, 650, 0},
                               .value = kit::cp(l->text),
                               .color = kit::kBlack});
    }
}

// A bold blue clickable label on the help window; its action runs on click, and the tool tip goes
// through kit::cp like the other texts.
void addLink(const char* name, kit::Rect rect, const kit::Text& text, const char* toolTip,
             kit::Action action) {
    kit::addLabel(kHelpWindow, {.name = name,
                                .rect = rect,
                                .value = text,
                                .bold = true,
                                .color = kit::kBlue,
                                .action = std::move(action),
                                .toolTip = kit::cp(toolTip)});
}

// A menu action: the window titled `title` opened once; nothing while the
// chooser has the tables closed.
bool openOnce(const char* title, bool (*alone)(const kit::Text&), void (*open)()) {
    ProgramState& s = state();
    if (s.LBLOCK) return false;
    // Set before open() runs, because HELP1 and HELP2 take the window title from CTITLEH.
    s.CTITLEH = kit::cp(title);
    // When a window with this title exists, alone raises it and returns false, so nothing new is
    // built. The result is still true: a second F1, for example, brings the open help window
    // forward.
    if (alone(s.CTITLEH)) open();
    return true;
}

// Registered at static initialisation, binding the menu names to the functions. The lambdas drop
// the bool results of PRE_HELP1 and PRE_HELP2, while CDDEMO is passed directly.
[[maybe_unused]] const bool boundHelp = bindAction("PRE_HELP1", [] { PRE_HELP1(); });
[[maybe_unused]] const bool boundAbout = bindAction("PRE_HELP2", [] { PRE_HELP2(); });
[[maybe_unused]] const bool boundWelcome = bindAction("CDDEMO", CDDEMO);

}  // namespace

bool ALTONLYONEINSTANCE3(const kit::Text& title) {
    return !kit::activateWindowTitled(title);
}

bool ALTONLYONEINSTANCE4(const kit::Text& title) {
    return !kit::activateWindowTitled(title);
}

bool PRE_HELP1() {
    kit::Routine r("PRE_HELP1");
    return openOnce("Помощь", ALTONLYONEINSTANCE3, HELP1);
}

bool PRE_HELP2() {
    kit::Routine r("PRE_HELP2");
    return openOnce("О программе", ALTONLYONEINSTANCE4, HELP2);
}

void HELP1() {
    kit::Routine r("HELP1");
    const ProgramState& s = state();
    // Settings are read once here, and the copy lambdas capture the addresses by value, so a click
    // copies what the window shows. The open-in-browser link rereads the file through LINKTOSITE
    // instead.
    const InstallationSettings is = settings();
    const kit::Text site = is.siteurl;
    const kit::Text upgrade = is.upgradeurl;
    const kit::Text mail = is.devmail;
    defineChild(kHelpWindow, s.CTITLEH, 700, 660, s.VFONTSIZE);
    addLines(kHelpWindow, 20, std::begin(kHelpLines), std::end(kHelpLines));
    const kit::Text copyLink = kit::cp("   (копировать ссылку)");
    // The label shows the address plus a suffix, but its action copies the address alone.
    addLink("LABEL_16", {20, 430, 360, 0}, site + copyLink, "копировать ссылку",
            [site] { copyToClipboard(site); });
    addLink("LABEL_16a", {380, 430, 300, 0}, kit::cp("     (или открыть ссылку в браузере)"),
            "открыть ссылку в браузере", LINKTOSITE);
    addLink("LABEL_16b", {20, 470, 650, 0}, upgrade + copyLink, "копировать ссылку",
            [upgrade] { copyToClipboard(upgrade); });
    addLink("LABEL_21", {20, 590, 650, 0}, mail + kit::cp("   (копировать e-mail)"),
            "копировать e-mail", [mail] { copyToClipboard(mail); });
    kit::activateWindow(kHelpWindow);
}

void HELP2() {
    kit::Routine r("HELP2");
    const ProgramState& s = state();
    defineChild(kAboutWindow, s.CTITLEH, 310, 190, s.VFONTSIZE, kit::kWhite);
    kit::addImage(
        kAboutWindow,
        {.name = "Image_1", .rect = {10, 15, 125, 117}, .file = "VEXA", .stretch = false});
    // Version text comes from NVER; the four lines become LABEL_1 to LABEL_4 at tops 22, 44, 66
    // and 88.
    const kit::Text lines[] = {kit::cp("«АРВ-3»"), versionText(s.NVER), kit::cp("16 марта 2021"),
                               kit::cp(kMakerName)};
    for (int i = 0; i < 4; ++i) {
        kit::addLabel(kAboutWindow, {.name = "LABEL_" + std::to_string(i + 1),
                                     .rect = {150, 22 + 22 * i, 650, 0},
                                     .value = lines[i],
                                     .color = kit::kBlack,
                                     .background = kit::kWhite});
    }
    kit::activateWindow(kAboutWindow);
}

void CDDEMO() {
    kit::Routine r("CDDEMO");
    if (!state().readOnlyMedium()) return;
    // A fixed font size of 10, where the other two windows use VFONTSIZE.
    defineChild(kWelcomeWindow, kit::cp("Вас приветствует программа «АРВ-3»"), 700, 290, 10);
    kit::addLabel(kWelcomeWindow, {.name = "LABEL_1",
                                   .rect = {20, 10, 650, 0},
                                   .value = kit::cp("Представляем вам новую разработку ") +
                                            kit::cp(kMakerName) + kit::cp(" программу «АРВ-3»."),
                                   .color = kit::kBlack});
    addLines(kWelcomeWindow, 20, std::begin(kWelcomeLines), std::end(kWelcomeLines));
    // F1 here opens help through the same once-only path as the menu, with its result dropped.
    // Esc, added by defineChild, closes this window alone.
    kit::addHotKey(kWelcomeWindow, "F1", [] { PRE_HELP1(); });
    kit::activateWindow(kWelcomeWindow);
}

void LINKTOSITE() {
    kit::Routine r("LINKTOSITE");
    const std::string site = settings().siteurl;
    // isSiteAddress sees the code page 1251 text from arv3.ini. Only an accepted address is
    // converted to UTF-8 and handed to the desktop, and the open's result is ignored.
    if (!isSiteAddress(site)) return;
    (void)os::openUrl(text::cp1251ToUtf8(site));
}

}  // namespace arv3
