// Suggestions for unknown keys: a plausible typo names the key it was meant to be; a different word
// names nothing.
#include <gtest/gtest.h>

#include "engine/core/NearestName.h"

using namespace engine;

namespace {

const std::string_view kPlacementKeys[] = {
    "name",      "size",           "model",          "NoHeight",         "NoHorizontalShift",
    "RadiusMod", "ConstantRadius", "OverrideHeight", "ScaleArrangeRatio"};

TEST(NearestNameTest, SuggestsOnlyKeysThatAreAPlausibleTypo) {
    struct Case {
        const char* scene;
        const char* written;
        const char* suggestion;
    };
    const Case cases[] = {
        {"two letters swapped", "NoHieght", "NoHeight"},
        {"a letter left out", "NoHorizontalShit", "NoHorizontalShift"},
        {"a letter doubled", "RadiusModd", "RadiusMod"},
        {"a letter mistyped", "modal", "model"},
        {"only the case differs", "noheight", "NoHeight"},
        {"a slip in a long key", "ScaleArangeRatio", "ScaleArrangeRatio"},
        {"a different word", "colour", ""},
        {"too many slips for a short key", "nmea", ""},
        {"a short key half rewritten", "sigh", ""},
        {"a long word sharing only a part", "ScaleRatio", ""},
        {"nothing written", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(NearestName(c.written, kPlacementKeys), c.suggestion) << c.written;
    }
}

TEST(NearestNameTest, TheMessageAsksOnlyWhenThereIsASuggestion) {
    EXPECT_EQ(UnknownKeyMessage("NoHieght", kPlacementKeys),
              "unknown key \"NoHieght\"; did you mean \"NoHeight\"?");
    EXPECT_EQ(UnknownKeyMessage("Spin", kPlacementKeys), "unknown key \"Spin\"");
    EXPECT_EQ(UnknownKeyMessage("shadr", {"shader", "floats"}),
              "unknown key \"shadr\"; did you mean \"shader\"?");
}

TEST(NearestNameTest, DistanceCountsEachKindOfSlipAsOne) {
    EXPECT_EQ(TypingDistance("abc", "abc"), 0);
    EXPECT_EQ(TypingDistance("abc", "acb"), 1);
    EXPECT_EQ(TypingDistance("abc", "ab"), 1);
    EXPECT_EQ(TypingDistance("abc", "abxc"), 1);
    EXPECT_EQ(TypingDistance("abc", "axc"), 1);
    EXPECT_EQ(TypingDistance("ABC", "abc"), 0);
    EXPECT_EQ(TypingDistance("", "abc"), 3);
    EXPECT_EQ(TypingDistance("kitten", "sitting"), 3);
}

}  // namespace
