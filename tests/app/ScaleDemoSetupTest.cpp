// The arrangement: wrapping the authored models, dealing the objects into rings, the random headings and
// heights in their order, fixed objects, the gaze heading, and set-up on later starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScaleScene.h"
#include "app/player/SettingsManager.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"

namespace app {
namespace {

class ScaleDemoSetupTest : public testing::ScaleScene {
  protected:
    std::vector<ScalerObject*> Arranged() const {
        std::vector<ScalerObject*> list;
        for (const auto& so : setup->ArrangedObjects())
            list.push_back(so.Get());
        return list;
    }
};

TEST_F(ScaleDemoSetupTest, WrapsEachInfoWithItsModelIntoAScalerObject) {
    ScalerObjectInfo& info = AddInfo("Moon", 3.47e6);
    info.Placement.ScaleArrangeRatio = 0.5f;
    info.Placement.RadiusMod = 2;
    info.Placement.OverrideHeight = 0.75f;
    info.Placement.StayInFrontPlayer = true;
    info.Placement.ConstantRadius = 3;
    engine::Node& model = info.GetNode();
    model.SetPosition({5, 6, 7});
    model.SetLocalScale({2, 2, 2});
    Arrange();

    const ScalerObject& so = Object("Moon");
    EXPECT_EQ(so.Scale(), 3.47e6);
    EXPECT_FLOAT_EQ(so.EffectiveScale(), 3.47e6f * 0.5f);
    EXPECT_EQ(so.Placement.RadiusMod, 2);
    EXPECT_EQ(so.Placement.OverrideHeight, 0.75f);
    EXPECT_TRUE(so.Placement.StayInFrontPlayer);
    EXPECT_EQ(so.Placement.ConstantRadius, 3);
    EXPECT_EQ(model.Parent(), &ModelHolder(so));
    EXPECT_EQ(model.LocalPosition(), engine::Vec3(0));
    EXPECT_EQ(model.LocalScale(), engine::Vec3(2));
    // The info's placeholder mesh is gone; the model below it stays.
    EXPECT_EQ(model.GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(model.GetComponent<engine::MeshHolder>(), nullptr);
    EXPECT_EQ(ModelHolder(so).GetComponentsInChildren<engine::MeshRenderer>().size(), 1u);
    EXPECT_EQ(so.GetNode().FindChild("UnitScaleGraphic"), nullptr);
    // The template itself is not arranged.
    EXPECT_EQ(setup->ArrangedObjects().size(), 1u);
}

TEST_F(ScaleDemoSetupTest, ASingleObjectIsAloneOnTheInnermostRing) {
    ScalerObjectInfo& info = AddInfo("Ant", 0.004);
    info.Placement.SpinDirectionRotate = 30;
    Arrange();
    const ScalerObject& so = Object("Ant");
    EXPECT_FLOAT_EQ(so.Radius, 0.7f * 0.004f);
    EXPECT_EQ(so.SpinDirection, -1);
    EXPECT_FALSE(so.AngleOffsetSource);
    EXPECT_EQ(so.SpinScaleMeter, 0.004f);
    EXPECT_GE(so.Angle, 0);
    EXPECT_LE(so.Angle, 360);
    EXPECT_GE(so.Height, 0);
    EXPECT_LE(so.Height, 0.002f);
    // The model is turned by the authored yaw against the ring's spin: -(30 × -1) degrees.
    EXPECT_NEAR(ModelHolder(so).LocalEulerAngles().y, 30, 1e-3f);
}

TEST_F(ScaleDemoSetupTest, FourteenEqualObjectsFormTwoRingsOfSevenSpinningOppositeWays) {
    constexpr float kSize = 2;
    for (int i = 0; i < 14; ++i)
        AddInfo("Stone " + std::to_string(i), kSize);
    engine::Random::Seed(11);
    Arrange();
    const std::vector<ScalerObject*> list = Arranged();
    ASSERT_EQ(list.size(), 14u);

    // The same draws in the order the arrangement makes them: the empty ring's heading first, then per ring
    // its heading and each member's height.
    engine::Random::Seed(11);
    engine::Random::Range(0.0f, 360.0f);
    for (int ring = 0; ring < 2; ++ring) {
        SCOPED_TRACE(ring);
        const float heading = engine::Random::Range(0.0f, 360.0f);
        ScalerObject* first = list[static_cast<size_t>(ring * 7)];
        for (int k = 0; k < 7; ++k) {
            const ScalerObject& so = *list[static_cast<size_t>(ring * 7 + k)];
            EXPECT_FLOAT_EQ(so.Radius, 0.7f * kSize * static_cast<float>(ring + 1));
            EXPECT_EQ(so.SpinDirection, ring == 0 ? -1 : 1);
            EXPECT_NEAR(so.Angle, heading + static_cast<float>(k) * 360.0f / 7, 1e-3f);
            EXPECT_EQ(so.Height, engine::Random::Range(0.0f, kSize * 0.5f));
            // The ring turns as one, with its first member.
            if (k == 0)
                EXPECT_FALSE(so.AngleOffsetSource);
            else
                EXPECT_EQ(so.AngleOffsetSource.Get(), first);
        }
    }
}

TEST_F(ScaleDemoSetupTest, SmallerMembersStandNearerByHalfTheirSizeDifference) {
    AddInfo("Small", 1);
    AddInfo("Large", 2);
    AddInfo("Larger", 3);
    AddInfo("Next ring", 4);  // 8π − 4 − 8 − 12 leaves no room for another 16
    Arrange();
    EXPECT_FLOAT_EQ(Object("Larger").Radius, 2.1f);
    EXPECT_FLOAT_EQ(Object("Large").Radius, 2.1f - 0.5f);
    EXPECT_FLOAT_EQ(Object("Small").Radius, 2.1f - 1);
    EXPECT_EQ(Object("Small").SpinScaleMeter, 3);
    EXPECT_EQ(Object("Next ring").SpinDirection, 1);
    // The lone outer member stands 0.7 × its size beyond the inner ring.
    EXPECT_FLOAT_EQ(Object("Next ring").Radius, 2.1f + 2.8f);
}

TEST_F(ScaleDemoSetupTest, FixedObjectsAreInitialisedButGetNoRingAndNoHeightKeepsTheAuthoredHeight) {
    AddInfo("Sign", 1).Placement.FixedPositionOnly = true;
    ScalerObject& floating = AddObject("Cloud", 1);
    floating.Placement.NoHeight = true;
    floating.Height = 3;
    Arrange();
    const ScalerObject& sign = Object("Sign");
    EXPECT_EQ(sign.Radius, 0);
    EXPECT_EQ(sign.Angle, 0);
    EXPECT_EQ(sign.SpinDirection, 1);
    EXPECT_EQ(sign.LabelText(), "Sign\n<size=-4>(1 m)</size>");
    EXPECT_EQ(floating.Height, 3);
    EXPECT_FLOAT_EQ(floating.Radius, 0.7f);
    // Ring members first, then the fixed ones.
    EXPECT_EQ(Arranged(), (std::vector<ScalerObject*>{&floating, &Object("Sign")}));

    Object("Sign").FixedPosition = {1, 2, 3};
    Frames(1);
    EXPECT_EQ(Object("Sign").GetNode().LocalPosition(), engine::Vec3(1, 2, 3));
}

// The shown objects are the list a frame pass walks instead of every object: it must hold each object
// whose parts are shown, and only those, while objects come and go in any order and on skipped frames.
TEST_F(ScaleDemoSetupTest, TheShownObjectsAreTheArrangedObjectsWhosePartsAreShown) {
    for (double metres : {1e-3, 0.02, 0.5, 1.0, 30.0, 4e3, 2e5, 7e7})
        AddInfo("Thing of " + std::to_string(metres) + " m", metres);
    AddInfo("Sign", 2).Placement.FixedPositionOnly = true;
    Arrange();
    const auto drawn = [this] {
        std::vector<uint32_t> places;
        for (size_t i = 0; i < setup->ArrangedObjects().size(); ++i)
            if (setup->ArrangedObjects()[i]->Drawn()) places.push_back(static_cast<uint32_t>(i));
        return places;
    };
    for (size_t i = 0; i < setup->ArrangedObjects().size(); ++i)
        EXPECT_EQ(setup->ArrangedObjects()[i]->ArrangedIndex, static_cast<int32_t>(i));
    // From all shown through some and none and back, jumping as well as stepping; every frame is checked, so
    // that objects updating only every second or third frame are caught between their updates.
    for (float magnitude : {0.0f, 3.0f, -2.0f, 5.0f, 20.0f, 1.0f, 1.5f, 8.0f, -9.0f, 0.0f}) {
        controller->ScaleMagnitude = magnitude;
        for (int frame = 0; frame < 4; ++frame) {
            Frames(1);
            SCOPED_TRACE("at magnitude " + std::to_string(magnitude) + ", frame " + std::to_string(frame));
            std::vector<uint32_t> shown = setup->ShownObjects().Members();
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(shown, drawn());
        }
    }
}

TEST_F(ScaleDemoSetupTest, ASecondSetUpKeepsTheArrangement) {
    AddInfo("Pebble", 0.01);
    AddInfo("Rock", 0.5);
    Arrange();
    const float radius = Object("Rock").Radius;
    const float angle = Object("Rock").Angle;
    const float height = Object("Rock").Height;
    const size_t objects = world->FindAll<ScalerObject>().size();
    const size_t sticks = Sticks().size();
    AddInfo("Late", 1);
    setup->Setup();
    Frames(2);
    EXPECT_EQ(world->FindAll<ScalerObject>().size(), objects);
    EXPECT_EQ(Sticks().size(), sticks);
    EXPECT_EQ(Object("Rock").Radius, radius);
    EXPECT_EQ(Object("Rock").Angle, angle);
    EXPECT_EQ(Object("Rock").Height, height);
}

TEST_F(ScaleDemoSetupTest, ALaterStartRelabelsInTheUnitSystemChangedInTheMenu) {
    AddInfo("Person", 1);
    Arrange();
    ScalerObject& so = Object("Person");
    const float radius = so.Radius;
    const float angle = so.Angle;
    EXPECT_EQ(so.LabelText(), "Person\n<size=-4>(1 m)</size>");

    SettingsManager::ActiveUnitSystem(UnitSystem::Imperial);
    Frames(1);
    EXPECT_EQ(so.LabelText(), "Person\n<size=-4>(1 m)</size>");  // until the experience starts again
    setup->Setup();
    EXPECT_EQ(so.LabelText(), "Person\n<size=-4>(1.09 yd)</size>");
    EXPECT_EQ(so.Radius, radius);
    EXPECT_EQ(so.Angle, angle);

    SettingsManager::ActiveUnitSystem(UnitSystem::Metric);
    setup->Setup();
    EXPECT_EQ(so.LabelText(), "Person\n<size=-4>(1 m)</size>");
}

TEST_F(ScaleDemoSetupTest, TheGazeHeadingIsMeasuredOnTheFloorPlane) {
    struct Case {
        engine::Vec3 look;
        float heading;
    };
    const Case cases[] = {
        {{0, 0, 1}, 0},        {{1, 0, 0}, 90}, {{-1, 0, 0}, -90},
        {{0, -0.5f, -1}, 180}, {{1, 3, 1}, 45}, {{0, 1, 0}, 0},  // straight up has no heading
    };
    for (const Case& c : cases) {
        Look(c.look);
        EXPECT_NEAR(std::abs(engine::DeltaAngle(setup->PlayerLookAngle(), c.heading)), 0, 1e-3f)
            << c.look.x << " " << c.look.y << " " << c.look.z;
        EXPECT_NEAR(setup->PlayerLookForward().y, 0, 1e-6f);
    }
}

}  // namespace
}  // namespace app
