// The scroll hint of freeform mode.
#include <gtest/gtest.h>

#include <cmath>

#include "ScaleScene.h"
#include "app/scale/ScrollTutorial.h"

namespace app {
namespace {

class ScrollTutorialTest : public testing::ScaleScene {
  protected:
    ScrollTutorialTest() {
        engine::Node& parent = world->CreateNode("Hint parent");
        engine::Node& node = world->CreateNode("Hint", &parent);
        renderer = node.AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(testing::MaterialWith("_GlowBoost", engine::PropertyType::Float));
        hint = &Create<ScrollTutorial>(node, [](ScrollTutorial&) {});
    }

    float Glow() const { return renderer->Materials().front()->GetFloat("_GlowBoost"); }

    engine::MeshRenderer* renderer = nullptr;
    ScrollTutorial* hint = nullptr;
};

TEST_F(ScrollTutorialTest, FadesInAtOneMetreAndOutOnceTheScaleChanges) {
    ScrollTutorial::Show = true;
    Frames(25);
    EXPECT_NEAR(Glow(), 0.5f, 1e-5f);
    EXPECT_TRUE(renderer->Enabled());
    Frames(30);
    EXPECT_EQ(Glow(), 1);

    controller->ScaleMagnitude = 0.01f;
    Frames(1);
    EXPECT_FALSE(ScrollTutorial::Show);
    controller->ScaleMagnitude = 0;  // coming back does not bring the hint back
    Frames(49);
    EXPECT_GT(Glow(), 0);
    EXPECT_TRUE(renderer->Enabled());
    Frames(1);
    EXPECT_EQ(Glow(), 0);
    EXPECT_FALSE(renderer->Enabled());
}

TEST_F(ScrollTutorialTest, AskedForAwayFromOneMetreTheHintNeverAppears) {
    controller->ScaleMagnitude = 1;
    ScrollTutorial::Show = true;
    Frames(1);
    EXPECT_FALSE(ScrollTutorial::Show);
    EXPECT_EQ(Glow(), 0);
    EXPECT_FALSE(renderer->Enabled());
}

TEST_F(ScrollTutorialTest, DriftsAfterTheGazeEvenWhileHidden) {
    Look({1, 0, 0});
    Frames(1);
    // 90° away, it turns by 90 × (0.02 s × 90 × 0.01) in the first frame.
    const float first = glm::radians(90 * 0.018f);
    EXPECT_NEAR(glm::distance(hint->GetNode().LocalPosition(),
                              engine::Vec3(2 * std::sin(first), 0, 2 * std::cos(first))),
                0, 1e-5f);
    // The last degrees close slowly: the gap shrinks as 1 / (1/90 + 0.01·t), to under 5° after 20 s.
    Frames(1000);
    const engine::Vec3 position = hint->GetNode().LocalPosition();
    EXPECT_NEAR(glm::length(position), 2, 1e-5f);
    const float heading = glm::degrees(std::atan2(position.x, position.z));
    EXPECT_GT(heading, 85);
    EXPECT_LT(heading, 90);
    EXPECT_FALSE(renderer->Enabled());
}

}  // namespace
}  // namespace app
