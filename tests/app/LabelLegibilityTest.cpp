// The labels' readable band and their overlaps: a label near the eye shrinks and one far off grows, each only
// so far; a long label is held to a part of the view; of two labels over each other the one farther from the
// viewed scale fades out, and the one at the viewed scale never does.
#include "app/scale/LabelLegibility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScaleScene.h"

namespace app {
namespace {

class LabelLegibilityTest : public testing::ScaleScene {
  protected:
    LabelLegibilityTest() {
        legibility = &Create<LabelLegibility>(world->CreateNode("Labels"), [](auto&) {});
    }

    ScalerObject& AddFixed(const std::string& name, double metres) {
        ScalerObject& so = AddObject(name, metres);
        so.Placement.FixedPositionOnly = true;
        return so;
    }

    // Stands a fixed, arranged object so that its label's middle is at `label` (world), the eye being at the
    // origin, while the viewed scale is 10^magnitude m.
    void PutLabelAt(ScalerObject& so, engine::Vec3 label, float magnitude) const {
        const float a = static_cast<float>(so.Scale() / std::pow(10.0, magnitude));
        so.FixedPosition = label - a * TextInfo(so)->LocalPosition();
    }

    // The label's em height as the eye at the origin sees it, in degrees.
    static float SeenEmDegrees(const ScalerObject& so) {
        const engine::Node& label = *TextInfo(so);
        const float em = label.GetComponent<engine::TextMesh>()->fontSize * label.LossyScale().y;
        return glm::degrees(2 * std::atan(em / (2 * glm::length(label.Position()))));
    }

    static float LabelAlpha(const ScalerObject& so) {
        return TextInfo(so)->GetComponent<engine::TextMesh>()->GetColor().a;
    }

    LabelLegibility* legibility = nullptr;
};

TEST_F(LabelLegibilityTest, LabelsNearTheEyeShrinkAndFarOnesGrowEachOnlySoFar) {
    struct Case {
        const char* name;
        float distance;  // of the label from the eye
        float expected;  // its em height as seen, in degrees
    };
    // The test template's letters are 0.1 units to the em at the object's own scale.
    const auto natural = [](float distance) { return glm::degrees(2 * std::atan(0.1f / (2 * distance))); };
    const Case cases[] = {
        {"a label inside the band keeps its size", 2.5f, natural(2.5f)},
        {"a label beside the eye shrinks to the band's top", 0.3f, legibility->MaxEmDegrees},
        {"a label a little far grows to the band's foot", 5, legibility->MinEmDegrees},
        {"a label very far grows only by the most it may", 60, natural(60) * legibility->MaxGrowth},
    };
    // Short names, so that no label is held by its width; each in its own direction, so that none stands
    // behind another.
    std::vector<ScalerObject*> objects;
    for (size_t i = 0; i < std::size(cases); ++i)
        objects.push_back(&AddFixed("Pebble " + std::to_string(i), 1));
    Arrange();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float heading = glm::radians(-30 + 30 * static_cast<float>(i));
        PutLabelAt(*objects[i], cases[i].distance * engine::Vec3(std::sin(heading), 0, std::cos(heading)), 0);
    }
    Frames(3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(SeenEmDegrees(*objects[i]), cases[i].expected, 0.02f * cases[i].expected);
        EXPECT_EQ(LabelAlpha(*objects[i]), 1);
    }
}

TEST_F(LabelLegibilityTest, ALongLabelBesideTheEyeIsHeldToAPartOfTheViewAndRisesFromItsLowerEdge) {
    ScalerObject& so = AddFixed("Red light of a helium-neon laser (wavelength)", 1);
    Arrange();
    const engine::Vec3 rest = TextInfo(so)->LocalPosition();
    PutLabelAt(so, {0, 0, 0.6f}, 0);
    Frames(3);
    const float scale = TextInfo(so)->LocalScale().y;
    ASSERT_LT(scale, 1);
    EXPECT_LE(SeenEmDegrees(so) * so.LabelFootprint().x, legibility->MaxWidthDegrees * 1.02f);
    // Its lower edge stays where it was at full size, just above the model.
    const float halfHeight = so.LabelFootprint().y * 0.1f / 2;
    EXPECT_NEAR(TextInfo(so)->LocalPosition().y - scale * halfHeight, rest.y - halfHeight, 1e-4f);
}

// As labels seen from below are: one upright, one turned a quarter about the line of sight, so that it
// runs up the view beside the other's end. Only the one farther from the viewed scale may fade.
struct TurnedCase {
    const char* name;
    float across;  // the turned label's centre to the right of the upright one's, as seen from 2.5 units
    float alpha;   // the turned label's opacity
};

class TurnedLabelTest : public LabelLegibilityTest, public ::testing::WithParamInterface<TurnedCase> {};

TEST_P(TurnedLabelTest, OverlapsAnotherOnlyWhereItsLettersLie) {
    const TurnedCase& c = GetParam();
    ScalerObject& upright = AddFixed("Stays", 1);
    ScalerObject& turned = AddFixed("Turned pebble", 1.5);
    Arrange();
    TextInfo(turned)->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), engine::Vec3(0, 0, 1)));
    PutLabelAt(upright, {0, 0, 2.5f}, 0);
    PutLabelAt(turned, 1.5f * engine::Vec3(c.across, 0, 2.5f), 0);
    Frames(60);
    EXPECT_EQ(LabelAlpha(upright), 1);
    EXPECT_EQ(LabelAlpha(turned), c.alpha);
}

const TurnedCase kTurnedCases[] = {
    {"ClearOfTheUprightLabelsEndByALittleBothStay", 0.305f, 1},
    {"OverItsEndTheTurnedOneFades", 0.2f, 0},
};
INSTANTIATE_TEST_SUITE_P(Labels, TurnedLabelTest, ::testing::ValuesIn(kTurnedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct OverlapCase {
    const char* name;
    float magnitude;
    double stays, fades;  // the sizes of the two objects, in metres
};

class LabelOverlapTest : public LabelLegibilityTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(LabelOverlapTest, TheLabelFartherFromTheViewedScaleFadesAndTheOtherNeverDoes) {
    const OverlapCase& c = GetParam();
    controller->ScaleMagnitude = c.magnitude;
    ScalerObject& stays = AddFixed("Stays", c.stays);
    ScalerObject& fades = AddFixed("Fades", c.fades);
    // As far from the viewed scale as the one that fades, but clear of the others.
    ScalerObject& apart = AddFixed("Apart", c.fades);
    Arrange();
    // Positions in units of each object's relative size keep every label at the same angular size.
    const auto relative = [&c](const ScalerObject& so) {
        return static_cast<float>(so.Scale() / std::pow(10.0, c.magnitude));
    };
    PutLabelAt(stays, relative(stays) * engine::Vec3(0, 0, 3), c.magnitude);
    PutLabelAt(fades, relative(fades) * engine::Vec3(0.05f, 0.02f, 3.5f), c.magnitude);
    PutLabelAt(apart, relative(apart) * engine::Vec3(-1.5f, 0, 3), c.magnitude);
    float lowestKept = 1;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        lowestKept = std::min(lowestKept, LabelAlpha(stays));
    }
    EXPECT_EQ(lowestKept, 1);
    EXPECT_EQ(LabelAlpha(fades), 0);
    EXPECT_EQ(LabelAlpha(apart), 1);
    // Once the label in front has moved off, the faded one comes back, gradually.
    stays.FixedPosition += relative(stays) * engine::Vec3(0, 1, 0);
    Frames(5);
    EXPECT_GT(LabelAlpha(fades), 0);
    EXPECT_LT(LabelAlpha(fades), 1);
    Frames(60);
    EXPECT_EQ(LabelAlpha(fades), 1);
}

// A label is looked at only while its object is shown or while it is not yet full again: an object that
// comes into view later takes part like any other, and a faded label whose object is hidden goes on coming
// back while hidden, so that it is full when the object returns clear of the other.
TEST_F(LabelLegibilityTest, AFadedLabelHiddenWithItsObjectComesBackWhileHidden) {
    ScalerObject& stays = AddFixed("Stays", 1);
    ScalerObject& fades = AddFixed("Fades", 100);
    // Two orders from the viewed scale, beyond this cut-off: hidden from the start.
    fades.MagnitudeCutoffOverride = 0.5f;
    Arrange();
    PutLabelAt(stays, {0, 0, 3}, 0);
    PutLabelAt(fades, 100.0f * engine::Vec3(0.05f, 0.02f, 3.5f), 0);
    Frames(3);
    ASSERT_FALSE(fades.Drawn());
    fades.MagnitudeCutoffOverride.reset();
    Frames(60);
    ASSERT_TRUE(fades.Drawn());
    EXPECT_EQ(LabelAlpha(fades), 0);

    fades.MagnitudeCutoffOverride = 0.5f;
    Frames(5);
    ASSERT_FALSE(fades.Drawn());
    EXPECT_GT(fades.LabelClearance(), 0);
    EXPECT_LT(fades.LabelClearance(), 1);
    Frames(60);
    EXPECT_EQ(fades.LabelClearance(), 1);

    stays.FixedPosition += engine::Vec3(0, 1, 0);
    fades.MagnitudeCutoffOverride.reset();
    Frames(1);
    EXPECT_EQ(LabelAlpha(fades), 1);
    EXPECT_EQ(LabelAlpha(stays), 1);
}

const OverlapCase kOverlapCases[] = {
    {"TheLargerObjectTwoOrdersAboveTheViewedScaleFades", 0, 1, 100},
    {"TheSmallerObjectTwoOrdersBelowTheViewedScaleFades", 2, 100, 1},
    {"TwoOrdersAwayFadesBeforeOneOrderAway", 1, 1, 1000},
};
INSTANTIATE_TEST_SUITE_P(Labels, LabelOverlapTest, ::testing::ValuesIn(kOverlapCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
