#include <QCoreApplication>
#include <QStringList>
#include <optional>

#include "docview/card_view.h"
#include "docview/viewer.h"
#include "platform/kit/kit.h"
#include "resources/program_icons.h"

int main(int argc, char** argv) {
    docview::registerCardScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    kit::Application app(argc, argv, /*takeMutex=*/false);
    resources::installProgramIcons(resources::ProgramIcon::Search);
    const QStringList args = QCoreApplication::arguments();
    std::optional<kit::Text> title;
    if (args.size() > 1) title = kit::fromQt(args.at(1));
    return app.run([&] { docview::MAIN(title); });
}
