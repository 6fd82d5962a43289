// The tenfold program with a heap allocation counter: its trace reports the allocations of each frame's
// work on the main thread ("allocations"), for the journey's measurements.
#include "app/AppComponents.h"
#include "app/AppTrace.h"
#include "app/scale/ObjectListing.h"
#include "bench/AllocationCounter.h"
#include "engine/program/Program.h"

int main(int argc, char** argv) {
    engine::ProgramHooks hooks;
    hooks.registerComponents = app::RegisterAppComponents;
    hooks.registerTrace = app::RegisterAppTrace;
    hooks.allocationCount = &bench::ThreadAllocations;
    app::AddObjectListing(hooks);
    return engine::RunProgram(argc, argv, hooks);
}
