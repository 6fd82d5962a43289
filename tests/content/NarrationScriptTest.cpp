// The narration script: the words of each clip and the scale magnitudes they are spoken over.
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "ContentFiles.h"

namespace {

using content_test::ReadJson;
using content_test::SourceContent;
using nlohmann::json;

const json& Clips() {
    static const json script = ReadJson(SourceContent() / "narration.json");
    return script["clips"];
}

std::string Lower(std::string text) {
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

double Magnitude(const json& clip, const char* which) {
    return clip[which].get<double>();
}

TEST(NarrationScript, EveryClipHasWordsMagnitudesAPauseAndACurve) {
    static const std::set<std::string> kCurves = {"linear", "easeInOut", "easeIn", "easeOut", "marks"};
    // Loading, the dark, the journey, and the closing logo on the tenth clip.
    ASSERT_TRUE(Clips().is_array());
    ASSERT_GE(Clips().size(), 10u);
    for (size_t i = 0; i < Clips().size(); ++i) {
        SCOPED_TRACE("clip " + std::to_string(i));
        const json& c = Clips()[i];
        EXPECT_FALSE(c.value("text", "").empty());
        EXPECT_TRUE(c["startMagnitude"].is_number());
        EXPECT_TRUE(c["endMagnitude"].is_number());
        ASSERT_TRUE(c["pause"].is_number());
        EXPECT_GE(c["pause"].get<double>(), 0);
        const json& curve = c["curve"];
        if (curve.is_string())
            EXPECT_TRUE(kCurves.contains(curve.get<std::string>())) << curve;
        else
            EXPECT_TRUE(curve.contains("through")) << curve;
    }
}

TEST(NarrationScript, TheScaleRunsWithoutJumpsFromHumanSizeDownToQuarksAndOutToTheUniverse) {
    const json& clips = Clips();
    ASSERT_GE(clips.size(), 10u);
    // Clip 0 plays in the menu while the journey loads and clip 1 in the dark: neither moves the scale, and
    // the view opens at one metre.
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(Magnitude(clips[i], "startMagnitude"), Magnitude(clips[i], "endMagnitude")) << "clip " << i;
        EXPECT_EQ(Magnitude(clips[i], "startMagnitude"), 0) << "clip " << i;
    }
    double lowest = INFINITY, highest = -INFINITY;
    for (size_t i = 1; i < clips.size(); ++i) {
        EXPECT_EQ(Magnitude(clips[i], "startMagnitude"), Magnitude(clips[i - 1], "endMagnitude"))
            << "clip " << i << " starts away from where clip " << i - 1 << " left the scale";
        lowest = std::min(lowest, Magnitude(clips[i], "endMagnitude"));
        highest = std::max(highest, Magnitude(clips[i], "endMagnitude"));
    }
    EXPECT_LE(lowest, -17);
    EXPECT_GE(highest, 26.5);
    // The closing logo plays over clip 9, which holds the largest scale until the narration ends.
    EXPECT_EQ(Magnitude(clips[9], "startMagnitude"), Magnitude(clips[9], "endMagnitude"));
    EXPECT_EQ(Magnitude(clips[9], "endMagnitude"), highest);
}

TEST(NarrationScript, MarkedPhrasesNameCataloguedObjectsWithinTheirClipsRange) {
    const std::map<std::string, double> sizes = content_test::CatalogueSizes();
    for (size_t i = 0; i < Clips().size(); ++i) {
        const json& c = Clips()[i];
        if (!c.contains("marks")) continue;
        const double low = std::min(Magnitude(c, "startMagnitude"), Magnitude(c, "endMagnitude"));
        const double high = std::max(Magnitude(c, "startMagnitude"), Magnitude(c, "endMagnitude"));
        for (const json& mark : c["marks"]) {
            const std::string object = mark.value("object", "");
            SCOPED_TRACE("clip " + std::to_string(i) + ", \"" + mark.value("say", "") + "\"");
            ASSERT_TRUE(sizes.contains(object)) << object;
            EXPECT_NE(Lower(c["text"]).find(Lower(mark.value("say", "?"))), std::string::npos)
                << "the marked phrase is not in the clip's words";
            const double m = std::log10(sizes.at(object));
            EXPECT_GE(m, low - 1);
            EXPECT_LE(m, high + 1);
        }
    }
}

}  // namespace
