// The head pose on tracked nodes, recentring, and the recorded platform requests.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/headset/Headset.h"
#include "engine/headset/TrackedPose.h"
#include "tests/engine/EngineWorld.h"

using namespace engine;

namespace {

float Heading(Vec3 v) {
    return glm::degrees(std::atan2(v.x, v.z));
}
float Pitch(Vec3 v) {
    return glm::degrees(std::asin(v.y));
}

class HeadsetTest : public ::testing::Test {
  protected:
    HeadsetTest() {
        // The camera hangs under a rig turned 30° so that "local rotation" and "world rotation" differ.
        rig.SetLocalRotation(EulerToQuat(Vec3(0, 30, 0)));
        camera.AddComponent<TrackedPose>();
    }
    Vec3 LocalForward() const { return camera.LocalRotation() * Vec3(0, 0, 1); }

    EngineWorld world;
    Headset& headset = world.Get<Headset>();
    Node& rig = world.CreateNode("Rig");
    Node& camera = world.CreateNode("Camera", &rig);
};

TEST_F(HeadsetTest, TrackedNodesFollowTheHeadAfterInput) {
    headset.SetHeadYawPitch(90, 20);
    world.Frame(0.02f);
    EXPECT_NEAR(Heading(LocalForward()), 90, 1e-3f);
    EXPECT_NEAR(Pitch(LocalForward()), 20, 1e-3f);
    EXPECT_NEAR(Heading(camera.Forward()), 120, 1e-3f);

    // Mouse steering turns from where the head is; the pitch stops short of straight up.
    headset.TurnHead(-30, 100);
    world.Frame(0.02f);
    EXPECT_NEAR(Heading(LocalForward()), 60, 1e-2f);
    EXPECT_NEAR(Pitch(LocalForward()), 89, 1e-2f);

    camera.GetComponent<TrackedPose>()->SetEnabled(false);
    headset.SetHeadYawPitch(0, 0);
    world.Frame(0.02f);
    EXPECT_NEAR(Heading(LocalForward()), 60, 1e-2f) << "a disabled pose leaves the node alone";
}

TEST_F(HeadsetTest, RecenterMakesTheCurrentHeadingForwardAndKeepsThePitch) {
    headset.SetHeadYawPitch(-75, 10);
    Headset::Recenter();
    world.Frame(0.02f);
    EXPECT_NEAR(Heading(LocalForward()), 0, 1e-3f);
    EXPECT_NEAR(Pitch(LocalForward()), 10, 1e-3f);
    EXPECT_EQ(headset.RecenterCount(), 1);

    // Turning on from there is relative to the new forward.
    headset.TurnHead(40, 0);
    world.Frame(0.02f);
    EXPECT_NEAR(Heading(LocalForward()), 40, 1e-3f);

    // A gaze direction is where the pose looks, whatever the recentring.
    headset.SetGazeDirection(Vec3(1, 0, -1));
    world.Frame(0.02f);
    EXPECT_NEAR(Heading(LocalForward()), 135, 1e-3f);
    EXPECT_NEAR(Pitch(LocalForward()), 0, 1e-3f);
}

TEST_F(HeadsetTest, PlatformRequestsAreRecordedOnce) {
    EXPECT_EQ(Headset::Platform(), HeadsetPlatform::Headless);
    EXPECT_FALSE(Headset::DisplayPresent());
    Headset::ShowGlobalMenu();
    Headset::ShowGlobalMenu();
    Headset::ShowQuitConfirmation();
    EXPECT_EQ(headset.GlobalMenuRequests(), 2);
    EXPECT_EQ(headset.QuitConfirmationRequests(), 1);
    EXPECT_TRUE(headset.TakeGlobalMenuRequest());
    EXPECT_FALSE(headset.TakeGlobalMenuRequest());
    EXPECT_TRUE(headset.TakeQuitConfirmationRequest());

    Headset::SetCpuLevel(1);
    Headset::SetGpuLevel(2);
    EXPECT_EQ(Headset::CpuLevel(), 1);
    EXPECT_EQ(Headset::GpuLevel(), 2);
    Headset::SetRenderScale(0.75f);
    EXPECT_FLOAT_EQ(Headset::RenderScale(), 0.75f);
    Headset::SetRenderScale(0);
    EXPECT_FLOAT_EQ(Headset::RenderScale(), 0.1f);
    Headset::SetRenderScale(NAN);
    EXPECT_FLOAT_EQ(Headset::RenderScale(), 0.1f);
}

}  // namespace
