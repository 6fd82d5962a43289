// The journey as the real program plays it on the real content: the narrated run from the menu to the
// hand-over to freeform, the content faults that stop the program, and the run without a display that ends
// on a contact sheet.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "quantities/Distance.h"
#include "tests/e2e/Shell.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return in ? json::parse(in) : json();
}

// Builds that only run tests may leave the narration unspoken.
bool NarrationSpoken() {
    return ReadJson(fs::path(TENFOLD_BINARY_DIR) / "content" / "generated.json").value("narration", false);
}

class JourneyTest : public ::testing::Test {
  protected:
    JourneyTest() : dir(fs::temp_directory_path() / ("tenfold-journey-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~JourneyTest() override { fs::remove_all(dir); }

    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string Common() const { return " --prefs " + (dir / "prefs.json").string(); }

    // A copy of the content to spoil.
    fs::path CopyOfContent() {
        const fs::path copy = dir / "content";
        fs::copy(fs::path(TENFOLD_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
        return copy;
    }

    fs::path dir;
};

TEST_F(JourneyTest, TheNarratedJourneyFromTheMenuPlaysEveryClipAndEndsInFreeformAtOneMetre) {
    if (!NarrationSpoken()) GTEST_SKIP() << "this build did not speak the narration";
    // The menu scene loads before the first frame, so the start item is there to look at.
    Write(dir / "script.json", R"({"events": [
        {"t": 1, "gazeAt": "RunNarrativeExperience"},
        {"t": 2, "mouse": 0, "down": true}, {"t": 2.1, "mouse": 0, "down": false}]})");
    const fs::path traceFile = dir / "trace.jsonl";
    // The experience loads beside frames that do not wait for it, so the run leaves room for a slow load.
    const ShellResult r =
        Shell(Tenfold() + " --headless --no-gpu --dt 0.05 --scene Menu --seconds 600" + Common() +
              " --input " + (dir / "script.json").string() + " --trace " + traceFile.string());
    ASSERT_EQ(r.code, 0) << r.output;

    std::vector<json> frames;
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);)
        frames.push_back(json::parse(line));
    ASSERT_FALSE(frames.empty());

    // Every clip, each once and in order, and when each began.
    std::vector<int> order;
    std::map<int, double> began;
    float lowest = 0, highest = 0;
    for (const json& f : frames) {
        if (!f.value("narrationRunning", false)) continue;
        const int clip = f["clip"];
        if (order.empty() || order.back() != clip) {
            order.push_back(clip);
            began[clip] = f["t"];
        }
        if (f.contains("scaleMagnitude")) {
            lowest = std::min(lowest, f["scaleMagnitude"].get<float>());
            highest = std::max(highest, f["scaleMagnitude"].get<float>());
        }
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The narration carries the scale down to the weak force and out to the whole observable universe.
    EXPECT_NEAR(lowest, -18, 0.1);
    EXPECT_NEAR(highest, 26.9, 0.1);

    // Where a clip's curve is fitted to its words, each named object is at the viewed scale when it is named.
    const json clips =
        ReadJson(fs::path(TENFOLD_BINARY_DIR) / "content" / "narration" / "clips.json")["clips"];
    std::map<std::string, double> sizes;
    const json catalog = ReadJson(fs::path(TENFOLD_SOURCE_DIR) / "content" / "objects.json");
    for (const json& o : catalog["objects"])
        sizes[o["name"].get<std::string>()] =
            Mensurae::Distance::Parse(o["size"].get<std::string>()).BaseValue();
    ASSERT_EQ(clips.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        if (clips[i]["curve"] != "marks") continue;
        for (const json& mark : clips[i]["marks"]) {
            const double at = began[i] + mark["seconds"].get<double>();
            const json* nearest = &frames.front();
            for (const json& f : frames)
                if (std::abs(f["t"].get<double>() - at) < std::abs((*nearest)["t"].get<double>() - at))
                    nearest = &f;
            EXPECT_NEAR((*nearest)["scaleMagnitude"].get<double>(),
                        std::log10(sizes.at(mark["object"].get<std::string>())), 0.4)
                << "clip " << i << " names " << mark["object"] << " at " << at << " s";
        }
    }

    // The narration has ended, the scale has glided back to one metre and the viewer has it.
    const json& last = frames.back();
    EXPECT_EQ(last["flow"], "Freeform");
    EXPECT_EQ(last["scaleSource"], "User");
    EXPECT_EQ(last["scaleMagnitude"], 0);
    EXPECT_EQ(last["narrationRunning"], false);
    EXPECT_EQ(last["scenes"], json::array({"Menu", "Scale"}));
}

TEST_F(JourneyTest, AMisspeltModelStopsTheProgramNamingTheCatalogAndTheEntry) {
    const fs::path content = CopyOfContent();
    json catalog = ReadJson(content / "objects.json");
    const std::string model = catalog["objects"][5]["model"];
    catalog["objects"][5]["model"] = model + "x";
    Write(content / "objects.json", catalog.dump(1));
    const ShellResult r = Shell(Tenfold() + " --headless --no-gpu --frames 2 --scene Scale --content " +
                                content.string() + Common());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("objects.json: /objects/5/model: no model \"" + model + "x\""), std::string::npos)
        << r.output;
}

TEST_F(JourneyTest, AMissingClipStopsTheProgramNamingTheTimelineAndTheClip) {
    if (!NarrationSpoken()) GTEST_SKIP() << "this build did not speak the narration";
    const fs::path content = CopyOfContent();
    const json timeline = ReadJson(fs::path(TENFOLD_BINARY_DIR) / "content" / "narration" / "clips.json");
    struct Case {
        const char* what;
        void (*spoil)(json& clips);
        const char* says;
    };
    const Case cases[] = {
        {"a clip file that is not there", [](json& c) { c[4]["file"] = "narration/clip44.wav"; },
         "narration/clips.json: /clips/4/file: no sound file narration/clip44.wav"},
        {"the closing clip left out", [](json& c) { c.erase(9); },
         "narration/clips.json: /clips: the journey needs 10 clips, found 9: clip 9 is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json spoilt = timeline;
        c.spoil(spoilt["clips"]);
        // The copy of the content comes before what the build generated, so its timeline is the one read.
        Write(content / "narration" / "clips.json", spoilt.dump(1));
        const ShellResult r = Shell(Tenfold() + " --headless --no-gpu --frames 2 --scene Menu --content " +
                                    content.string() + Common());
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST_F(JourneyTest, WithoutADisplayThePlannedRunIsRenderedOntoACaptionedContactSheet) {
    if (!TENFOLD_HAS_OFFSCREEN) GTEST_SKIP() << "this build has no offscreen renderer";
    const fs::path content = dir / "content";
    const fs::path sheet = dir / "out" / "sheet.png";
    Write(content / "build.json", R"({"scenes": ["Start"]})");
    Write(content / "scenes" / "Start.json", R"({"nodes": [{"name": "Eye", "components": [
        {"type": "Camera", "fields": {"clearMode": "Color", "backgroundColor": "#3366cc"}}]}]})");
    Write(content / "no-display.json", json{{"frameTime", 0.1},
                                            {"size", {128, 72}},
                                            {"limit", 2},
                                            {"sheet", sheet.string()},
                                            {"first", 0.25},
                                            {"every", 0.5},
                                            {"columns", 3},
                                            {"frameSize", {64, 36}},
                                            {"caption", "t {t:1} s[ {nothing}]"}}
                                           .dump());
    // With a video driver that does not exist the window cannot open, on a desktop too, and the plan takes
    // over.
    const ShellResult r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=no-such-driver " +
                                Tenfold() + " --content " + content.string() + Common());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("wrote the contact sheet " + sheet.string()), std::string::npos) << r.output;

    int w = 0, h = 0, channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(sheet.c_str(), &w, &h, &channels, 3),
                                                           stbi_image_free);
    ASSERT_TRUE(pixels) << sheet;
    // Frames at 0.25, 0.75, 1.25 and 1.75 s and the last one at 2 s: two rows of three cells of 64 × 36
    // with a caption below each, 8 pixels apart.
    constexpr int kGap = 8, kCaption = 22;
    EXPECT_EQ(w, kGap + 3 * (64 + kGap));
    EXPECT_EQ(h, kGap + 2 * (36 + kCaption + kGap));
    auto at = [&](int x, int y) { return pixels.get() + (size_t(y) * size_t(w) + size_t(x)) * 3; };
    // Each frame shows what the camera saw; the sixth cell stays empty.
    for (int cell = 0; cell < 6; ++cell) {
        const int left = kGap + (cell % 3) * (64 + kGap), top = kGap + (cell / 3) * (36 + kCaption + kGap);
        const uint8_t* p = at(left + 32, top + 18);
        const bool drawn =
            std::abs(p[0] - 0x33) <= 2 && std::abs(p[1] - 0x66) <= 2 && std::abs(p[2] - 0xcc) <= 2;
        EXPECT_EQ(drawn, cell < 5) << "cell " << cell << ": " << int(p[0]) << " " << int(p[1]) << " "
                                   << int(p[2]);
        // The caption is light text on the dark sheet.
        int lit = 0;
        for (int y = top + 36; y < top + 36 + kCaption; ++y)
            for (int x = left; x < left + 64; ++x)
                lit += at(x, y)[0] > 200;
        if (cell < 5)
            EXPECT_GT(lit, 20) << "cell " << cell;
        else
            EXPECT_EQ(lit, 0);
    }
}

}  // namespace
