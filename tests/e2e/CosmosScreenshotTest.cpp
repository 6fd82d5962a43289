// The cosmos as a viewer sees it: in freeform mode at the scales of galaxies, groups and the cosmic web,
// the frame holds many separate small points of light, not a few large blobs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "tests/e2e/Shell.h"

namespace {

namespace fs = std::filesystem;

struct BrightRegions {
    int points = 0;  // regions of at most kPointArea pixels
    int blobs = 0;   // regions larger than kBlobArea pixels
};

constexpr int kPointArea = 40;
constexpr int kBlobArea = 600;

// Regions of 8-connected bright pixels (a channel above 0.4, bright against the dark sky) in the picture.
BrightRegions CountBrightRegions(const engine::Texture2D& image) {
    const int w = image.Width(), h = image.Height();
    std::vector<uint8_t> bright(static_cast<size_t>(w * h));
    const auto pixels = image.Pixels();
    for (size_t i = 0; i < bright.size(); ++i)
        bright[i] = std::max({pixels[4 * i], pixels[4 * i + 1], pixels[4 * i + 2]}) > 100;
    BrightRegions regions;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!bright[static_cast<size_t>(start)]) continue;
        bright[static_cast<size_t>(start)] = 0;
        stack.assign(1, start);
        int area = 0;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++area;
            const int x = p % w, y = p / w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const auto q = static_cast<size_t>(ny * w + nx);
                    if (bright[q]) {
                        bright[q] = 0;
                        stack.push_back(static_cast<int>(q));
                    }
                }
        }
        regions.points += area <= kPointArea;
        regions.blobs += area > kBlobArea;
    }
    return regions;
}

TEST(CosmosScreenshot, GalaxiesGroupsAndTheWebShowAsManySmallPointsOfLight) {
    // A folder of this run alone: another build may run the same test at the same time.
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("tenfold_cosmos_screenshots-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Start freeform mode from the menu, then hold the scale stick up at one magnitude a second, letting
    // go at 17 (looking at the star field round the Sun), 21 and 24 for a picture each.
    std::ofstream(dir / "script.json") << R"({"events": [
        {"t": 0.5, "gazeAt": "RunFreeformMode"},
        {"t": 1.5, "mouse": 0, "down": true}, {"t": 1.6, "mouse": 0, "down": false},
        {"t": 6, "axis": "Vertical", "value": 1}, {"t": 23, "axis": "Vertical", "value": 0},
        {"t": 23.2, "gazeAt": "The Sun's neighbourhood"}, {"t": 24.8, "gaze": [0, 0.2, 1]},
        {"t": 25, "axis": "Vertical", "value": 1}, {"t": 29, "axis": "Vertical", "value": 0},
        {"t": 31, "axis": "Vertical", "value": 1}, {"t": 34, "axis": "Vertical", "value": 0}]})";
    const struct {
        int magnitude;
        double time;
    } shots[] = {{17, 24.5}, {21, 30.5}, {24, 35.5}};
    std::string command = Tenfold() +
                          " --headless --dt 0.05 --size 960x540 --scene Menu --seconds 36 --seed 5" +
                          " --input " + (dir / "script.json").string() + " --prefs " +
                          (dir / "prefs.json").string() + " --trace " + (dir / "trace.jsonl").string();
    for (const auto& shot : shots)
        command += " --screenshot " + std::to_string(shot.time) + ":" +
                   (dir / ("mag" + std::to_string(shot.magnitude) + ".png")).string();
    const ShellResult r = Shell(command);
    if (r.code != 0 && r.output.find("EGL") != std::string::npos)
        GTEST_SKIP() << "no offscreen rendering here";
    ASSERT_EQ(r.code, 0) << r.output;
    for (const auto& shot : shots) {
        SCOPED_TRACE("magnitude " + std::to_string(shot.magnitude));
        const auto image =
            engine::Texture2D::LoadPng(dir / ("mag" + std::to_string(shot.magnitude) + ".png"));
        const BrightRegions regions = CountBrightRegions(*image);
        std::cout << "magnitude " << shot.magnitude << ": " << regions.points << " points, " << regions.blobs
                  << " blobs\n";
        EXPECT_GE(regions.points, 30);
        EXPECT_LE(regions.blobs * 5, regions.points);
    }
    fs::remove_all(dir);
}

}  // namespace
