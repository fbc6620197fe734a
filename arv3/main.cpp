#include <string>
#include <vector>

#include "arv3/startup.h"
#include "platform/kit/kit.h"
#include "resources/program_icons.h"

int main(int argc, char** argv) {
    kit::Application app(argc, argv);
    resources::installProgramIcons(resources::ProgramIcon::Search);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return app.run([&] { arv3::MAIN(app, arguments); });
}
