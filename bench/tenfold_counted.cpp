// The tenfold program with a heap allocation counter: its trace reports the allocations of each frame's
// work on the main thread ("allocations"). With --allocation-sites it also names where they were made
// ("allocationSites": each distinct call stack with its count), for scripts/allocation-sites.
#include <algorithm>

#include "app/AppComponents.h"
#include "app/AppTrace.h"
#include "app/scale/ObjectListing.h"
#include "bench/AllocationCounter.h"
#include "bench/AllocationSites.h"
#include "engine/core/Trace.h"
#include "engine/program/Program.h"

namespace {

constexpr const char* kSitesFlag = "--allocation-sites";

bool sitesWanted = false;

void AddAllocationSites(nlohmann::json& frame) {
    const long count = frame.value("allocations", 0L);
    if (count > 0) frame["allocationSites"] = bench::AllocationSites::BeforeMark(count);
}

}  // namespace

int main(int argc, char** argv) {
    engine::ProgramHooks hooks;
    hooks.registerComponents = app::RegisterAppComponents;
    hooks.extraFlags.push_back(kSitesFlag);
    hooks.extraHelp.push_back(std::string(kSitesFlag) +
                              "  name the call stacks of each frame's allocations in the trace");
    // The options are known once the program runs its modes; the listing mode is installed after.
    hooks.runMode = [](engine::World&, const engine::ProgramOptions& options) {
        sitesWanted = std::ranges::find(options.extra, kSitesFlag) != options.extra.end();
        if (sitesWanted) bench::AllocationSites::RecordOnThisThread();
        return -1;
    };
    hooks.registerTrace = [] {
        app::RegisterAppTrace();
        if (sitesWanted) engine::AddTraceSource(AddAllocationSites);
    };
    hooks.allocationCount = [] {
        return sitesWanted ? bench::AllocationSites::MarkCount() : bench::ThreadAllocations();
    };
    app::AddObjectListing(hooks);
    return engine::RunProgram(argc, argv, hooks);
}
