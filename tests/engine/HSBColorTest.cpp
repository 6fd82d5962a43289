#include "engine/core/HSBColor.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectColor(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
    EXPECT_EQ(got.a, want.a) << what;
}

TEST(HSBColor, ToColorTable) {
    struct Case {
        const char* what;
        HSBColor hsb;
        Color want;
    };
    const Case cases[] = {
        {"red at 0", {0, 1, 1, 1}, {1, 0, 0, 1}},
        {"orange at 30", {1.0f / 12, 1, 1, 1}, {1, 0.5f, 0, 1}},
        {"yellow at 60", {1.0f / 6, 1, 1, 1}, {1, 1, 0, 1}},
        {"green at 120", {1.0f / 3, 1, 1, 1}, {0, 1, 0, 1}},
        {"cyan at 180", {0.5f, 1, 1, 1}, {0, 1, 1, 1}},
        {"blue at 240", {2.0f / 3, 1, 1, 1}, {0, 0, 1, 1}},
        {"magenta at 300", {5.0f / 6, 1, 1, 1}, {1, 0, 1, 1}},
        {"red again at 360", {1, 1, 1, 1}, {1, 0, 0, 1}},
        {"rose at 330", {11.0f / 12, 1, 1, 1}, {1, 0, 0.5f, 1}},
        {"muted: max b, min b − b·s", {1.0f / 12, 0.5f, 0.8f, 1}, {0.8f, 0.6f, 0.4f, 1}},
        {"hue above 1 is black", {1.01f, 1, 1, 0.5f}, {0, 0, 0, 0.5f}},
        {"no saturation is grey", {0.7f, 0, 0.4f, 1}, {0.4f, 0.4f, 0.4f, 1}},
        {"no saturation ignores hue", {2, 0, 0.4f, 1}, {0.4f, 0.4f, 0.4f, 1}},
        {"channels clamp", {0, 0.5f, 1.5f, 1}, {1, 0.75f, 0.75f, 1}},
        {"grey clamps", {0, 0, 2, 1}, {1, 1, 1, 1}},
        {"alpha passes through", {0.5f, 1, 1, 1.5f}, {0, 1, 1, 1.5f}},
    };
    for (const Case& c : cases)
        ExpectColor(c.hsb.ToColor(), c.want, c.what);
}

TEST(HSBColor, FromColorInvertsToColor) {
    const HSBColor red = HSBColor::FromColor({1, 0, 0, 0.25f});
    EXPECT_FLOAT_EQ(red.h, 0);
    EXPECT_FLOAT_EQ(red.s, 1);
    EXPECT_FLOAT_EQ(red.b, 1);
    EXPECT_FLOAT_EQ(red.a, 0.25f);
    const HSBColor grey = HSBColor::FromColor({0.3f, 0.3f, 0.3f, 1});
    EXPECT_EQ(grey.s, 0);
    EXPECT_FLOAT_EQ(grey.b, 0.3f);
    for (const Color c : {Color(0.8f, 0.6f, 0.4f), Color(0.1f, 0.9f, 0.3f), Color(0.2f, 0.3f, 0.7f, 0.5f),
                          Color(0.9f, 0.1f, 0.6f), Color(0, 0, 0)}) {
        ExpectColor(HSBColor::FromColor(c).ToColor(), c, "round trip");
    }
}

}  // namespace
}  // namespace engine
