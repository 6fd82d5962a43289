#include "engine/core/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(AnimationCurve, HermiteBetweenKeys) {
    struct Case {
        const char* what;
        AnimationCurve curve;
        float t, want;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"empty", {}, 3, 0},
        {"one key", {{2, 5}}, -10, 5},
        {"flat tangents, middle", {{0, 0}, {1, 1}}, 0.5f, 0.5f},
        {"flat tangents, quarter", {{0, 0}, {1, 1}}, 0.25f, 0.15625f},
        // s = 0.5 over dt = 2: 0.125·2·2 + 0.5·4 + (−0.125)·2·(−1)
        {"sloped tangents", {{0, 0, 0, 2}, {2, 4, -1, 0}}, 1, 2.75f},
        // Only the left key's out-tangent and the right key's in-tangent shape a segment.
        {"ignores the outer tangents", {{0, 0, 100, 0}, {1, 1, 0, 100}}, 0.5f, 0.5f},
        {"third segment", {{0, 0}, {1, 10}, {3, 20}, {4, 0}}, 2, 15},
        {"at an inner key", {{0, 0}, {1, 10}, {3, 20}}, 1, 10},
        {"before the first key", {{1, 3}, {2, 8}}, -5, 3},
        {"after the last key", {{1, 3}, {2, 8}}, 50, 8},
        {"keys given out of order", {{3, 20}, {0, 0}, {1, 10}}, 2, 15},
        {"infinite tangent holds", {{0, 4, 0, inf}, {1, 9}}, 0.9f, 4},
        {"NaN time reads the first key", {{0, 4}, {1, 9}}, std::nanf(""), 4},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.curve.Evaluate(c.t), c.want) << c.what;
}

TEST(AnimationCurve, LinearAndEaseInOut) {
    const AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
    for (const float t : {1.0f, 1.5f, 2.0f, 2.75f, 3.0f})
        EXPECT_FLOAT_EQ(line.Evaluate(t), 10 + (t - 1) * 5) << t;
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 1.5625f);
    EXPECT_FLOAT_EQ(ease.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(ease.Evaluate(1.5f), 8.4375f);
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(1, 2, 1, 6).Evaluate(0.5f), 2) << "zero-length line";
}

TEST(AnimationCurve, SetKeysSorts) {
    AnimationCurve curve;
    curve.SetKeys({{2, 1}, {0, 0}, {1, 5}});
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[0].time, 0);
    EXPECT_EQ(curve.Keys()[2].time, 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 5);
}

}  // namespace
}  // namespace engine
