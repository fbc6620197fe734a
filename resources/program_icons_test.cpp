#include "resources/program_icons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "platform/kit/kit.h"

namespace {

// Every icon a window or box names is there and draws something, and the
// program's own icon stands in for windows without one.
TEST(ProgramIcons, NamedIconsResolveAndTheProgramIconIsSet) {
    int argc = 1;
    char name[] = "program_icons_test";
    char* argv[] = {name, nullptr};
    kit::Application app(argc, argv, false);
    for (const auto own : {resources::ProgramIcon::Search, resources::ProgramIcon::Builder}) {
        resources::installProgramIcons(own);
        EXPECT_FALSE(QApplication::windowIcon().isNull());
        for (const char* icon : {"1MAIN_ICO", "ALERT_ICO", "STOP_ICO"}) {
            const std::string file = kit::resolveResource(icon);
            ASSERT_FALSE(file.empty()) << icon;
            EXPECT_FALSE(QPixmap(QString::fromStdString(file)).isNull()) << icon;
        }
    }
    // The builder's main window names "df1.ico", which no resource holds: a
    // file of that name in the folder, or the program's icon.
    EXPECT_TRUE(kit::resolveResource("df1.ico").empty());
}

}  // namespace
