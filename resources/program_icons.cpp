#include "resources/program_icons.h"

#include <QApplication>
#include <QIcon>
#include <string>

#include "platform/kit/resources.h"

// The icons' resource file, linked from a static library: registered by hand.
static void registerIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace resources {
namespace {

constexpr const char* kSearchIcon = ":/icons/main.png";
constexpr const char* kBuilderIcon = ":/icons/builder.png";

std::string iconFile(const std::string& name) {
    if (name == "1MAIN_ICO") return kSearchIcon;
    if (name == "ALERT_ICO") return ":/icons/alert.png";
    if (name == "STOP_ICO") return ":/icons/stop.png";
    return {};
}

}  // namespace

void installProgramIcons(ProgramIcon own) {
    registerIconResources();
    kit::setResourceResolver(iconFile);
    QApplication::setWindowIcon(
        QIcon(QString::fromLatin1(own == ProgramIcon::Search ? kSearchIcon : kBuilderIcon)));
}

}  // namespace resources
