// The help window in this process: a second ask restores it when minimised,
// and the About window's logo is built into the program.
#include "arv3/help_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>

#include "arv3/state.h"
#include "platform/kit/kit.h"
#include "platform/kit/testing/scenario_run.h"

namespace arv3 {
namespace {

QWidget* topLevelTitled(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) return w;
    return nullptr;
}

TEST(HelpWindows, ASecondAskRestoresTheMinimisedWindow) {
    // A runtime folder of our own: no other test's windows answer to our titles.
    kit::testing::ScenarioFolders folders("hw");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = runtime ? runtime : "";
    ::setenv("XDG_RUNTIME_DIR", folders.runtimeFolder().c_str(), 1);
    int argc = 1;
    char name[] = "arv3_shell_test";
    char* argv[] = {name, nullptr};
    kit::Application app(argc, argv, /*takeMutex=*/false);
    state() = ProgramState{};
    state().TEKDIR = folders.root() + "/";

    ASSERT_TRUE(PRE_HELP1());
    QWidget* help = topLevelTitled(QString::fromUtf8("Помощь"));
    ASSERT_NE(help, nullptr);
    help->showMinimized();
    ASSERT_TRUE(kit::isMinimized(kHelpWindow));
    ASSERT_TRUE(PRE_HELP1());
    for (int i = 0; i < 10 && kit::isMinimized(kHelpWindow); ++i) kit::processPendingMessages();
    EXPECT_FALSE(kit::isMinimized(kHelpWindow));
    EXPECT_EQ(topLevelTitled(QString::fromUtf8("Помощь")), help);

    state().LBLOCK = true;
    EXPECT_FALSE(PRE_HELP2());
    EXPECT_FALSE(kit::windowExists(kAboutWindow));
    kit::releaseWindow(kHelpWindow);

    const QImage logo(QString::fromStdString(kit::resolveResource("VEXA")));
    ASSERT_FALSE(logo.isNull());
    EXPECT_LE(logo.width(), 125);
    EXPECT_LE(logo.height(), 117);
    if (runtime) {
        ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
}  // namespace arv3
