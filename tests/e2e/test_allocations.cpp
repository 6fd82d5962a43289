// Once the experience is up, the journey's frames allocate nothing: the real program, counting every heap
// allocation of each frame's work on the main thread, plays the narrated journey from the menu to freeform
// without rendering; and, rendering offscreen, freeform started from the menu and swept through every
// magnitude, where the GL driver's own allocations inside our calls into it are told apart from ours.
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

// Freeform started from the menu, drawn offscreen in stereo, left as it stands for a few seconds and then
// swept down to the smallest magnitude and up to the largest: the objects arranged in the frame before the
// black view lifts, their labels (most of them hidden from the start), the info card the gaze brings up,
// and every model, shown for the first time as the sweep reaches its magnitude. Each frame's allocations
// are named by their call stacks, so the driver's count apart from ours.
class RenderedAllocationTest : public ProgramFolderTest {
  protected:
    RenderedAllocationTest() : ProgramFolderTest("tenfold-rendered-allocations") {}

    // Where the frames after the experience came up allocate: {"by": {who: {"allocations", "frames"}},
    // "sites": [...]} as scripts/allocation-sites writes it, with "up", the frame it came up in.
    json PlayFreeformAndSweep() {
        // The scale key held down at one magnitude a second: from 0 down to -20, then up to 27.5.
        Write(dir / "script.json", R"({"events": [
            {"t": 1, "gazeAt": "RunFreeformMode"},
            {"t": 2, "mouse": 0, "down": true}, {"t": 2.1, "mouse": 0, "down": false},
            {"t": 9, "axis": "Vertical", "value": -1}, {"t": 29, "axis": "Vertical", "value": 1},
            {"t": 76.5, "axis": "Vertical", "value": 0}]})");
        const fs::path trace = dir / "trace.jsonl";
        const ShellResult run = Shell(
            std::string(TENFOLD_BINARY_DIR) + "/tenfold_counted --headless --stereo --size 320x180 --dt " +
            std::to_string(1.0 / 72) + " --scene Menu --seed 1 --seconds 78" + Common() + " --input " +
            (dir / "script.json").string() + " --trace " + trace.string() + " --allocation-sites");
        if (run.code != 0) {
            ADD_FAILURE() << run.output;
            return json();
        }
        const ShellResult sites =
            Shell(std::string(TENFOLD_SOURCE_DIR) + "/scripts/allocation-sites --json --stack 3 --top 1000 " +
                  trace.string());
        if (sites.code != 0) return json();
        json summary = json::parse(sites.output);
        const std::vector<json> frames = ReadTrace(trace);
        const size_t up = ExperienceUp(frames);
        summary["up"] = up < frames.size() ? frames[up]["frame"] : json();
        return summary;
    }
};

// A build under the address sanitizer draws each frame many times slower in the software GL driver, and
// the sanitizer's allocator stands in for the one the counter watches; the run without rendering above
// covers our code there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
constexpr bool kUnderSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kUnderSanitizer = false;
#endif

TEST_F(RenderedAllocationTest, NoFrameAfterFreeformFromTheMenuIsRevealedAllocatesInOurCodeThroughASweep) {
    if (!TENFOLD_HAS_OFFSCREEN) GTEST_SKIP() << "this build has no offscreen renderer";
    if (kUnderSanitizer) GTEST_SKIP() << "too slow drawn under the address sanitizer";
    const json summary = PlayFreeformAndSweep();
    ASSERT_TRUE(summary.is_object()) << "the allocation sites could not be read";
    ASSERT_TRUE(summary["up"].is_number()) << "freeform never came into view";
    ASSERT_GT(summary["frames"].get<int>(), 72 * 70) << "freeform was not revealed well before the sweep";

    if (!summary["by"].contains("ours")) return;
    // The frame that reveals the view draws it black and makes its GPU copies before the reveal, which
    // happens at its end: its allocations are the loading's last.
    std::vector<long> revealed;
    for (const json& frame : summary["by"]["ours"]["frames"])
        if (frame != summary["up"]) revealed.push_back(frame.get<long>());
    if (revealed.empty()) return;
    std::ostringstream where;
    for (const json& site : summary["sites"])
        if (site["by"] == "ours")
            where << site["allocations"].get<long>() << " in " << site["frames"].get<long>()
                  << " frames, first " << site["first"].get<std::string>() << ": "
                  << site["site"].get<std::string>() << "\n";
    ADD_FAILURE() << revealed.size() << " of " << summary["frames"].get<int>()
                  << " frames after freeform was revealed allocate in our code, the first frame "
                  << revealed.front() << "; where:\n"
                  << where.str();
}

}  // namespace
