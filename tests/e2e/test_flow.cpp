// A viewer's session with the real program: the menu scene, gaze and taps from an input script, the
// settings in the preference file across two runs, and the experience scene loaded by a freeform start.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FlowSessionTest : public ::testing::Test {
  protected:
    FlowSessionTest() : dir(fs::temp_directory_path() / ("tenfold-flow-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
    }
    ~FlowSessionTest() override { fs::remove_all(dir); }

    // Runs the menu scene headless for `seconds` with the script; returns the trace, one frame each.
    std::vector<nlohmann::json> Run(const std::string& script, double seconds) {
        std::ofstream(dir / "script.json") << script;
        const std::string command =
            std::string(TENFOLD_BINARY_DIR) +
            "/tenfold --headless --no-gpu --dt 0.02 --scene Menu --content " + TENFOLD_SOURCE_DIR +
            "/tests/e2e/flow --prefs " + (dir / "prefs.json").string() + " --input " +
            (dir / "script.json").string() + " --trace " + (dir / "trace.jsonl").string() + " --seconds " +
            std::to_string(seconds) + " 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::ifstream in(dir / "trace.jsonl");
        std::vector<nlohmann::json> frames;
        for (std::string line; std::getline(in, line);)
            frames.push_back(nlohmann::json::parse(line));
        return frames;
    }

    nlohmann::json Prefs() const {
        std::ifstream in(dir / "prefs.json");
        return in ? nlohmann::json::parse(in) : nlohmann::json::object();
    }

    fs::path dir;
};

// Looks at the "Music Only" item (at (3, -1.5, 4) from the eye) and taps once it is highlighted.
constexpr const char* kTapMusicOnly = R"({"events": [
    {"t": 0.5, "gaze": [3, -1.5, 4]},
    {"t": 1.0, "mouse": 0, "down": true}, {"t": 1.1, "mouse": 0, "down": false}]})";

TEST_F(FlowSessionTest, ATapOnASettingIsStoredAndTheNextRunTogglesTheStoredValue) {
    Run(kTapMusicOnly, 2);
    EXPECT_EQ(Prefs().value("MusicOnly", -1), 1);
    Run(kTapMusicOnly, 2);
    EXPECT_EQ(Prefs().value("MusicOnly", -1), 0);
}

TEST_F(FlowSessionTest, AFreeformStartLoadsTheExperienceBesideTheMenu) {
    // The "Start Freeform" item stands straight ahead. The program loads on a worker thread while frames run
    // as fast as they can, so the scene appears after a game time that varies; the run leaves ample room.
    const std::vector<nlohmann::json> trace = Run(R"({"events": [
        {"t": 0.5, "gaze": [0, 0, 1]},
        {"t": 1.0, "mouse": 0, "down": true}, {"t": 1.1, "mouse": 0, "down": false}]})",
                                                  200);
    ASSERT_FALSE(trace.empty());
    std::vector<std::string> flow;
    for (const nlohmann::json& frame : trace) {
        if (flow.empty() || flow.back() != frame["flow"]) flow.push_back(frame["flow"]);
        if (frame["scenes"].size() == 2 && !frame.contains("scaleSource"))
            ADD_FAILURE() << "the scale controller is missing at " << frame["t"];
        if (frame["scenes"].size() == 2 && frame["flow"] == "Loading") {
            EXPECT_EQ(frame["blackFade"], 1) << "the experience appeared before the view was black";
        }
    }
    EXPECT_EQ(flow, (std::vector<std::string>{"Menu", "Loading", "Freeform"}));
    const nlohmann::json& last = trace.back();
    EXPECT_EQ(last["scenes"], nlohmann::json::array({"Menu", "Scale"}));
    EXPECT_EQ(last["scaleSource"], "User");
    EXPECT_EQ(last["scaleMagnitude"], 0);
    EXPECT_EQ(last["blackFade"], 0);
    EXPECT_EQ(last["menuActive"], false);
}

}  // namespace
