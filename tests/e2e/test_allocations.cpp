// Once the experience is up, the journey's frames allocate nothing: the real program, counting every heap
// allocation of each frame's work on the main thread, plays the narrated journey from the menu to freeform
// without rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/ProgramFolder.h"
#include "tests/e2e/Shell.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Builds that only run tests may leave the narration unspoken.
bool NarrationSpoken() {
    return ReadJson(fs::path(TENFOLD_BINARY_DIR) / "content" / "generated.json").value("narration", false);
}

// The first frame with the experience's objects arranged and in view.
size_t ExperienceUp(const std::vector<json>& frames) {
    for (size_t i = 0; i < frames.size(); ++i) {
        const json& f = frames[i];
        if (f.value("visibleObjects", 0) > 0 && f.contains("scenes") &&
            std::find(f["scenes"].begin(), f["scenes"].end(), "Scale") != f["scenes"].end())
            return i;
    }
    return frames.size();
}

std::string Describe(const json& f) {
    char line[160];
    std::snprintf(line, sizeof line, "frame %lld at t=%.3f s (flow %s, clip %d): %ld allocations\n",
                  f["frame"].get<long long>(), f["t"].get<double>(), f.value("flow", "?").c_str(),
                  f.value("clip", -1), f["allocations"].get<long>());
    return line;
}

class FrameAllocationTest : public ProgramFolderTest {
  protected:
    FrameAllocationTest() : ProgramFolderTest("tenfold-allocations") {}

    // The narrated journey at the headset's frame rate, on to a while in freeform.
    ShellResult PlayJourney(const fs::path& trace, const std::string& extra = "") {
        Write(dir / "script.json", R"({"events": [
            {"t": 1, "gazeAt": "RunNarrativeExperience"},
            {"t": 2, "mouse": 0, "down": true}, {"t": 2.1, "mouse": 0, "down": false}]})");
        return Shell(std::string(TENFOLD_BINARY_DIR) + "/tenfold_counted --headless --no-gpu --dt " +
                     std::to_string(1.0 / 72) + " --scene Menu --seed 1 --seconds 900" + Common() +
                     " --input " + (dir / "script.json").string() + " --trace " + trace.string() + extra);
    }

    // Where the allocations were made: the journey again, naming each allocation's call stack.
    std::string Sites() {
        const fs::path trace = dir / "sites.jsonl";
        const ShellResult run = PlayJourney(trace, " --allocation-sites");
        if (run.code != 0) return "(the run naming the call stacks failed)\n" + run.output;
        return Shell(std::string(TENFOLD_SOURCE_DIR) + "/scripts/allocation-sites --stack 3 --top 12 " +
                     trace.string())
            .output;
    }
};

TEST_F(FrameAllocationTest, NoFrameAfterTheExperienceIsUpAllocatesThroughTheNarratedJourneyAndFreeform) {
    if (!NarrationSpoken()) GTEST_SKIP() << "this build did not speak the narration";
    const fs::path traceFile = dir / "trace.jsonl";
    const ShellResult r = PlayJourney(traceFile);
    ASSERT_EQ(r.code, 0) << r.output;
    const std::vector<json> frames = ReadTrace(traceFile);
    const size_t up = ExperienceUp(frames);
    ASSERT_LT(up, frames.size()) << "the experience never came into view";

    // The journey must have been played through for its frames to count.
    size_t freeform = 0;
    std::vector<const json*> allocating;
    for (size_t i = up; i < frames.size(); ++i) {
        freeform += frames[i].value("flow", "") == "Freeform";
        if (frames[i].value("allocations", 0L) > 0) allocating.push_back(&frames[i]);
    }
    EXPECT_GT(freeform, 72u * 10) << "the narration did not hand over to freeform well before the run's end";

    if (allocating.empty()) return;
    std::ostringstream first;
    for (size_t i = 0; i < allocating.size() && i < 5; ++i)
        first << Describe(*allocating[i]);
    ADD_FAILURE() << allocating.size() << " of " << frames.size() - up
                  << " frames after the experience came up allocate; the first:\n"
                  << first.str() << "\nwhere:\n"
                  << Sites();
}

}  // namespace
