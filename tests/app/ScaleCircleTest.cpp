// The power-of-ten rings with their turning labels.
#include <gtest/gtest.h>

#include <cmath>

#include "ScaleScene.h"
#include "app/scale/ScaleCircle.h"
#include "engine/core/MathUtil.h"

namespace app {
namespace {

class ScaleCircleTest : public testing::ScaleScene {
  protected:
    // A ring on the root of its own scaler object, so that it keeps running while the object is hidden.
    ScaleCircle& AddRing(int power) {
        ScalerObject& so = AddObject("Ring " + std::to_string(power), std::pow(10.0, power));
        so.NoInfo = true;
        so.Placement.FixedPositionOnly = true;
        engine::Node& spinner = world->CreateNode("Spinner", &so.GetNode());
        auto* label = spinner.AddComponent<engine::TextMesh>();
        engine::Node& circle = world->CreateNode("Circle", &so.GetNode());
        auto* renderer = circle.AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(ringMaterial);
        ScaleCircle& ring = Create<ScaleCircle>(so.GetNode(), [&](ScaleCircle& c) {
            c.TextSpinner = &spinner;
            c.TextMesh = label;
            c.CircleRenderer = renderer;
        });
        ring.SetScale(power);
        return ring;
    }

    static float SpinnerAngle(const ScaleCircle& ring) { return ring.TextSpinner->EulerAngles().y; }

    std::shared_ptr<engine::Material> ringMaterial =
        testing::MaterialWith("_Color", engine::PropertyType::Color);
};

TEST_F(ScaleCircleTest, RingLabelsShowTheRaisedExponent) {
    EXPECT_EQ(AddRing(-3).TextMesh->Text(), "10<sup>-3</sup>");
    EXPECT_EQ(AddRing(0).TextMesh->Text(), "10<sup>0</sup>");
    EXPECT_EQ(AddRing(12).TextMesh->Text(), "10<sup>12</sup>");
}

TEST_F(ScaleCircleTest, RingsAboveTheViewedScaleFollowTheGazeMoreLazily) {
    controller->ScaleMagnitude = 2;
    struct Case {
        int power;
        float smoothTime;
    };
    const Case cases[] = {{6, 1.5f}, {12, 1.5f}, {3, 0.6f}, {2, 0.3f}, {1, 0.15f}, {-5, 0.15f}};
    std::vector<ScaleCircle*> rings;
    for (const Case& c : cases)
        rings.push_back(&AddRing(c.power));
    Arrange();
    Look({1, 0, 0});
    Frames(1);
    for (size_t i = 0; i < rings.size(); ++i) {
        float velocity = 0;
        const float expected = engine::SmoothDampAngle(0, 90, velocity, cases[i].smoothTime, testing::kFrame);
        EXPECT_NEAR(SpinnerAngle(*rings[i]), expected, 1e-3f) << "10^" << cases[i].power;
    }
    // Given time, every label comes round to face the gaze.
    Frames(600);
    for (const ScaleCircle* ring : rings)
        EXPECT_NEAR(SpinnerAngle(*ring), 90, 0.01f);
}

TEST_F(ScaleCircleTest, TheRingTakesTheBrightTintAndItsLabelTheObjectsFade) {
    ScaleCircle& ring = AddRing(0);
    Arrange();
    for (float m : {0.0f, 5.5f, 7.0f}) {
        controller->ScaleMagnitude = m;
        Frames(3);
        const engine::Color tint = ScalerController::TintColorBright();
        EXPECT_EQ(ring.CircleRenderer->Materials().front()->GetColor("_Color"), tint);
        const engine::Color label = ring.TextMesh->GetColor();
        EXPECT_NEAR(label.r, (tint.r + 1) / 2, 1e-6f);
        EXPECT_NEAR(label.g, (tint.g + 1) / 2, 1e-6f);
        EXPECT_NEAR(label.b, (tint.b + 1) / 2, 1e-6f);
        EXPECT_NEAR(label.a, m == 0 ? 1 : m == 5.5f ? 0.5f : 0, 1e-5f) << m;
    }
    EXPECT_EQ(ringMaterial->GetColor("_Color"), engine::Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace app
