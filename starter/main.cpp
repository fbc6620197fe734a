#include <QCoreApplication>
#include <QStringList>
#include <optional>

#include "platform/kit/kit.h"
#include "resources/program_icons.h"
#include "starter/starter.h"

int main(int argc, char** argv) {
    kit::Application app(argc, argv, /*takeMutex=*/false);
    resources::installProgramIcons(resources::ProgramIcon::Search);
    const QStringList args = QCoreApplication::arguments();
    std::optional<kit::Text> name;
    if (args.size() > 1) name = kit::fromQt(args.at(1));
    return app.run([&] { starter::MAIN(name); });
}
