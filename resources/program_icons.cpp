#include "resources/program_icons.h"

#include <QApplication>
#include <QIcon>

#include "platform/kit/resources.h"

// The icons' resource file, linked from a static library: registered by hand.
static void registerIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace resources {
namespace {

constexpr const char* kSearchIcon = ":/icons/main.png";
constexpr const char* kBuilderIcon = ":/icons/builder.png";

}  // namespace

void installProgramIcons(ProgramIcon own) {
    registerIconResources();
    kit::setResource("1MAIN_ICO", kSearchIcon);
    kit::setResource("ALERT_ICO", ":/icons/alert.png");
    kit::setResource("STOP_ICO", ":/icons/stop.png");
    QApplication::setWindowIcon(
        QIcon(QString::fromLatin1(own == ProgramIcon::Search ? kSearchIcon : kBuilderIcon)));
}

}  // namespace resources
