#include "create/main_window.h"
#include "platform/kit/kit.h"
#include "resources/program_icons.h"

int main(int argc, char** argv) {
    kit::Application app(argc, argv, /*takeMutex=*/false);
    resources::installProgramIcons(resources::ProgramIcon::Builder);
    return app.run(create::MAIN);
}
