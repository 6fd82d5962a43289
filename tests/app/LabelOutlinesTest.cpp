// Which labels stay clear of each other: the boxes tested first must never change the answer of the outline
// test, so that exactly the labels that overlap a clear earlier one fade, wherever the outlines lie.
#include "app/scale/LabelOutlines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace app {
namespace {

using Quad = LabelOutlines::Quad;

// Every label against every earlier clear one, outline against outline.
std::vector<bool> ClearOneByOne(const std::vector<Quad>& outlines) {
    std::vector<bool> clear;
    for (size_t i = 0; i < outlines.size(); ++i) {
        bool overlapped = false;
        for (size_t j = 0; j < i && !overlapped; ++j)
            overlapped = clear[j] && LabelOutlines::Overlap(outlines[i], outlines[j]);
        clear.push_back(!overlapped);
    }
    return clear;
}

std::vector<bool> ClearWithBoxes(LabelOutlines& clearing, const std::vector<Quad>& outlines) {
    clearing.Restart();
    std::vector<bool> clear;
    for (const Quad& outline : outlines)
        clear.push_back(clearing.StaysClear(outline));
    return clear;
}

// A label `w` by `h` about `centre`, turned by `turn` radians, its top edge narrowed by `taper` as a label
// seen at a slant is.
Quad Label(engine::Vec2 centre, float w, float h, float turn, float taper = 0) {
    const engine::Vec2 across(std::cos(turn), std::sin(turn)), up(-std::sin(turn), std::cos(turn));
    const float top = w * (1 - taper);
    return {centre - across * (w / 2) - up * (h / 2), centre + across * (w / 2) - up * (h / 2),
            centre + across * (top / 2) + up * (h / 2), centre - across * (top / 2) + up * (h / 2)};
}

TEST(LabelOutlinesTest, BoxesFirstClearTheSameLabelsAsOutlinesAloneWhereverTheyLie) {
    struct Case {
        const char* name;
        int labels;
        float spread;  // half the width of the part of the view the labels' centres lie in
        float size;    // the largest label width
    };
    const Case cases[] = {
        {"a few labels, most of them apart", 60, 2.5f, 0.5f},
        {"many small labels in a wide view", 1500, 2.5f, 0.08f},
        {"many labels crowded into the view's middle", 800, 0.4f, 0.2f},
        {"large labels over each other", 300, 0.3f, 0.7f},
        {"labels beyond the part of the view the grid covers", 300, 4.5f, 0.4f},
        {"labels wide enough to reach into many cells", 200, 2.5f, 2.5f},
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0, 1);
    LabelOutlines clearing(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Quad> outlines;
        for (int i = 0; i < c.labels; ++i) {
            const engine::Vec2 centre(c.spread * (2 * unit(random) - 1), c.spread * (2 * unit(random) - 1));
            const float w = c.size * (0.1f + unit(random));
            // Most labels upright, some turned or slanted as seen from below or aside.
            const float turn = unit(random) < 0.7f ? 0 : 3.1416f * (2 * unit(random) - 1);
            const float taper = unit(random) < 0.7f ? 0 : 0.6f * unit(random);
            outlines.push_back(Label(centre, w, w * (0.15f + 0.3f * unit(random)), turn, taper));
        }
        const std::vector<bool> expected = ClearOneByOne(outlines);
        EXPECT_EQ(ClearWithBoxes(clearing, outlines), expected);
        // Some labels fade and some stay, or the case shows nothing.
        EXPECT_LT(std::count(expected.begin(), expected.end(), true), c.labels);
        EXPECT_GT(std::count(expected.begin(), expected.end(), true), 1);
    }
}

TEST(LabelOutlinesTest, OutlinesThatJustTouchOrJustMissAreJudgedAsTheOutlineTestJudgesThem) {
    struct Case {
        const char* name;
        Quad second;  // offered after an upright 0.2 × 0.05 label about the origin
    };
    const float hair = 1e-6f;
    const Case cases[] = {
        {"side by side with a hair between", Label({0.2f + hair, 0}, 0.2f, 0.05f, 0)},
        {"side by side, sharing an edge", Label({0.2f, 0}, 0.2f, 0.05f, 0)},
        {"side by side, a little over each other", Label({0.19f, 0}, 0.2f, 0.05f, 0)},
        {"above, with a hair between", Label({0.05f, 0.05f + hair}, 0.2f, 0.05f, 0)},
        {"diagonal, corner near corner",
         Label({0.1f + 0.0355f + hair, 0.025f + 0.0355f}, 0.1f, 0.1f, 0.785f)},
        {"turned, its corner just into the other", Label({0.1f + 0.034f, 0.02f}, 0.1f, 0.1f, 0.785f)},
        {"within the other", Label({0.02f, 0}, 0.05f, 0.02f, 0.3f)},
        {"the same outline", Label({0, 0}, 0.2f, 0.05f, 0)},
        {"far off in the view's corner", Label({2.9f, -2.9f}, 0.05f, 0.02f, 0)},
    };
    LabelOutlines clearing(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Quad> outlines = {Label({0, 0}, 0.2f, 0.05f, 0), c.second};
        EXPECT_EQ(ClearWithBoxes(clearing, outlines), ClearOneByOne(outlines));
    }
}

}  // namespace
}  // namespace app
