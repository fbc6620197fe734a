// The help, About and welcome windows of the real search program, and the
// product site opened from the help window.
#include <gtest/gtest.h>

#include <algorithm>

#include "arv3/opening_scenario_fixture.h"

namespace arv3::testing {
namespace {

// Expected listing lines: "window", the window's name, a tab and its title.
const std::string kHelp = "window Win_help1\tПомощь";
const std::string kAbout = "window Win_help2\tО программе";
const std::string kWelcome = "window DEMO\tВас приветствует программа «АРВ-3»";

// Keeps only the lines the "windows" command prints, in output order, so all listings of one
// scenario can be checked together.
std::vector<std::string> windowsOf(const ScenarioResult& r) {
    std::vector<std::string> out;
    for (const std::string& l : r.lines)
        if (l.rfind("window ", 0) == 0) out.push_back(l);
    return out;
}

TEST_F(Arv3Scenario, HelpAndAboutOpenOnceAndCloseWithEsc) {
    write({}, sample());
    const ScenarioResult res = runScenario(
        run("press Win_1 PRE_HELP1\npress Win_1 PRE_HELP1\nkey Win_1 F1\npress Win_1 PRE_HELP2\n"
            "press Win_1 PRE_HELP2\nwindows\nget Win_help2 LABEL_1\nget Win_help2 LABEL_2\n"
            "get Win_help2 LABEL_3\nget Win_help2 LABEL_4\nget Win_help1 LABEL_11c\n"
            "key Win_help1 Escape\nkey Win_help2 Escape\nwindows\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << outputOf(res);
    const std::vector<std::string> windows = windowsOf(res);
    // Four lines. The first listing names Win_1, help and About, each once despite the repeated
    // presses and F1. The second, after both Escapes, names Win_1 alone.
    ASSERT_EQ(windows.size(), 4u) << outputOf(res);
    EXPECT_EQ(windows[1], kHelp);
    EXPECT_EQ(windows[2], kAbout);
    // Only the name of the main window is checked, not its title.
    EXPECT_EQ(windows[3].rfind("window Win_1\t", 0), 0u);
    for (const char* line :
         {"value Win_help2.LABEL_1=«АРВ-3»", "value Win_help2.LABEL_2=Версия 1.56",
          "value Win_help2.LABEL_3=16 марта 2021", "value Win_help2.LABEL_4=Патентные базы данных",
          "value Win_help1.LABEL_11c=При поиске с нестрогим соответствием выделения этих слов не "
          "просходит."})
        EXPECT_TRUE(res.hasLine(line)) << line << "\n" << outputOf(res);
}

// The logo comes from the program itself: no file of its name lies in the
// program folder.
TEST_F(Arv3Scenario, AboutShowsTheLogo) {
    write({}, sample());
    const ScenarioResult res =
        runScenario(run("press Win_1 PRE_HELP2\nget Win_help2 Image_1\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << outputOf(res);
    // The get is the one command with output, so exactly one line is expected.
    ASSERT_EQ(res.lines.size(), 1u) << outputOf(res);
    EXPECT_EQ(res.lines[0].rfind("value Win_help2.Image_1=VEXA ", 0), 0u) << outputOf(res);
    EXPECT_NE(res.lines[0], "value Win_help2.Image_1=VEXA none");
}

TEST_F(Arv3Scenario, NoHelpOrAboutWhileTheChooserIsOpen) {
    write({}, sample());
    const ScenarioResult res =
        runScenario(run("press Win_1 PRESELECTBASE\npress Win_1 PRE_HELP1\nkey Win_1 F1\n"
                        "press Win_1 PRE_HELP2\nwindows\nclose Win_sel\npress Win_1 PRE_HELP2\n"
                        "windows\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << outputOf(res);
    const std::vector<std::string> windows = windowsOf(res);
    // The first listing shows Win_1 and the chooser only, so both menu presses and F1 did nothing.
    // The second, after the chooser closed, shows Win_1 and About.
    ASSERT_EQ(windows.size(), 4u) << outputOf(res);
    EXPECT_EQ(windows[1], "window Win_sel\tВыбор базы данных");
    EXPECT_EQ(windows[3], kAbout);
}

// Each copy link puts its address alone on the clipboard, which a paste into
// a search field shows.
TEST_F(Arv3Scenario, CopyLinksPutTheAddressAloneOnTheClipboard) {
    write({}, sample());
    // The site's host has Cyrillic letters, so the copy checks that the address survives the read
    // into code page 1251 and the conversion back to UTF-8 for the clipboard.
    std::ofstream(program() / "arv3.ini")
        << "siteurl=https://арв.example.ru/\nupgradeurl=https://example.ru/arv3_upgrade.exe\n"
           "devmail=dev@example.ru\n";
    std::string scenario = "press Win_1 PRE_HELP1\nget Win_help1 LABEL_16\n";
    // For each link: press it, empty cmb_3, paste, and read the field back.
    for (const char* link : {"LABEL_16", "LABEL_16b", "LABEL_21"})
        scenario += std::string("press Win_help1 ") + link +
                    "\nset Win_1 cmb_3 \nkey Win_1 Ctrl+V\nget Win_1 cmb_3\n";
    const ScenarioResult res = runScenario(run(scenario + "close Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << outputOf(res);
    // Exactly four lines: the label with its copy suffix, then three pasted values that hold the
    // address alone, without that suffix.
    EXPECT_EQ(res.lines,
              (std::vector<std::string>{
                  "value Win_help1.LABEL_16=https://арв.example.ru/   (копировать ссылку)",
                  "value Win_1.cmb_3=https://арв.example.ru/",
                  "value Win_1.cmb_3=https://example.ru/arv3_upgrade.exe",
                  "value Win_1.cmb_3=dev@example.ru"}));
}

// One medium: the free space the program is told it has, and whether the welcome window should
// appear.
struct WelcomeCase {
    const char* freeSpace;
    bool shown;
};

// Lets gtest print a failing case by its free space.
void PrintTo(const WelcomeCase& c, std::ostream* os) {
    *os << "free space " << c.freeSpace;
}

class Welcome : public Arv3Scenario, public ::testing::WithParamInterface<WelcomeCase> {};

// On a read-only medium the welcome window greets the user; F1 there opens
// help, Esc closes the welcome window alone, and the menu opens About.
TEST_P(Welcome, OnAReadOnlyMediumOnly) {
    write({}, sample());
    // Runs only on the read-only medium: read the two welcome labels, open help with F1 there,
    // close the welcome window, then open About from the menu.
    const std::string readOnlyPart =
        "get DEMO LABEL_1\nget DEMO LABEL_2\nkey DEMO F1\nkey DEMO Escape\n"
        "press Win_1 PRE_HELP2\nwindows\n";
    const ScenarioResult res = runScenario(
        run("windows\n" + std::string(GetParam().shown ? readOnlyPart : "") + "close Win_1\n", {},
            {{"OS_TEST_FREE_SPACE", GetParam().freeSpace}}));
    ASSERT_EQ(res.exitCode, 0) << outputOf(res);
    const std::vector<std::string> windows = windowsOf(res);
    // On a writable medium the single listing names Win_1 alone.
    if (!GetParam().shown) {
        EXPECT_EQ(windows.size(), 1u) << outputOf(res);
        return;
    }
    // Five lines. The first listing names Win_1 and DEMO. The second, after Escape, names Win_1,
    // help and About, so Escape closed the welcome window and left help open.
    ASSERT_EQ(windows.size(), 5u) << outputOf(res);
    EXPECT_EQ(windows[1], kWelcome);
    EXPECT_EQ(windows[2].rfind("window Win_1\t", 0), 0u);
    EXPECT_EQ(windows[3], kHelp);
    EXPECT_EQ(windows[4], kAbout);  // the help menu of the read-only medium
    EXPECT_TRUE(
        res.hasLine("value DEMO.LABEL_1=Представляем вам новую разработку Патентные базы "
                    "данных программу «АРВ-3»."))
        << outputOf(res);
    EXPECT_TRUE(
        res.hasLine("value DEMO.LABEL_2=В ней учтен опыт двух наших прежних программ "
                    "поиска патентных документов."));
}

// A free space of 0 makes the program take its medium as read-only; 1000 leaves it writable.
INSTANTIATE_TEST_SUITE_P(Media, Welcome,
                         ::testing::Values(WelcomeCase{"1000", false}, WelcomeCase{"0", true}),
                         [](const auto& info) {
                             return std::string(info.param.shown ? "ReadOnly" : "Writable");
                         });

// One site address: a test name, the siteurl value, and whether the desktop should be asked to
// open it.
struct SiteCase {
    const char* name;
    const char* address;
    bool opened;
};

void PrintTo(const SiteCase& c, std::ostream* os) {
    *os << c.address;
}

class SiteLink : public OpeningScenario, public ::testing::WithParamInterface<SiteCase> {};

// The site link hands a checked address to the desktop as it stands. After
// the link, the export of an empty list opens spisok.pdf: once it is logged,
// an opened site would be too.
TEST_P(SiteLink, OpensOnlyACheckedAddress) {
    write({}, sample());
    writeInstallation(std::string("siteurl=") + GetParam().address + "\n");
    const ScenarioResult res = runScenario(
        runOpening("press Win_1 PRE_HELP1\npress Win_help1 LABEL_16a\ncall TOPDF2\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << outputOf(res);
    // The empty export opens the list file, so its entry is expected in every case.
    const std::string list = fileUrl("spisok.pdf");
    std::vector<std::string> expected{list};
    if (GetParam().opened) expected.insert(expected.begin(), GetParam().address);
    std::vector<std::string> log = opened(expected.size());
    // Sorted on both sides, so the comparison does not depend on the order in which the two opens
    // were logged.
    std::sort(log.begin(), log.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(log, expected);
}

// Only the https and http addresses are opened. An address without a scheme, the ftp, file and
// script schemes, and an https address containing an ampersand are all refused.
INSTANTIATE_TEST_SUITE_P(
    Addresses, SiteLink,
    ::testing::Values(SiteCase{"Https", "https://example.ru/arv3/index.html", true},
                      SiteCase{"Http", "http://example.ru", true},
                      SiteCase{"NoScheme", "www.x.ru", false},
                      SiteCase{"Ftp", "ftp://example.ru/", false},
                      SiteCase{"File", "file:///etc/passwd", false},
                      SiteCase{"Script", "javascript:alert(1)", false},
                      SiteCase{"Ampersand", "https://example.ru/?a=1&b=2", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arv3::testing
