// tenfold: the journey through the scales of the universe.
#include "app/AppComponents.h"
#include "app/AppTrace.h"
#include "app/player/DiagnosticsDisplay.h"
#include "app/scale/ObjectListing.h"
#include "engine/program/Program.h"

int main(int argc, char** argv) {
    engine::ProgramHooks hooks;
    hooks.registerComponents = app::RegisterAppComponents;
    hooks.registerTrace = app::RegisterAppTrace;
    app::AddObjectListing(hooks);
    app::DiagnosticsDisplay::AddProgramOption(hooks);
    return engine::RunProgram(argc, argv, hooks);
}
