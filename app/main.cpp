// tenfold: the journey through the scales of the universe.
#include "app/AppComponents.h"
#include "engine/program/Program.h"

int main(int argc, char** argv) {
    engine::ProgramHooks hooks;
    hooks.registerComponents = app::RegisterAppComponents;
    return engine::RunProgram(argc, argv, hooks);
}
