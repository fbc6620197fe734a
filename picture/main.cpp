/*
 * Starts the kit application and runs the picture tool's MAIN in it.
 */
#include "picture/form1.h"
#include "platform/kit/kit.h"

int main(int argc, char** argv) {
    kit::Application app(argc, argv, /*takeMutex=*/false);
    return app.run(picture::MAIN);
}
