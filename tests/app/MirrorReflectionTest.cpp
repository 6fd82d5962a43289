// The planar mirror's matrices and bookkeeping, worked without a GPU: the reflection and oblique
// projection, each eye of a stereo view, the guard against mirrors in mirrors, and the controller's fade.
#include "app/visuals/MirrorReflection.h"

#include <gtest/gtest.h>

#include <string>

#include "ScaleScene.h"
#include "app/visuals/MirrorReflectionController.h"
#include "engine/headset/Headset.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderLists.h"
#include "engine/render/RenderTexture.h"

namespace app {
namespace {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

Vec3 Apply(const Mat4& m, Vec3 p) {
    return Vec3(m * Vec4(p, 1));
}

::testing::AssertionResult Close(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    if (glm::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

TEST(MirrorMatrices, TheReflectionMatrixMirrorsPointsInThePlane) {
    struct Case {
        const char* name;
        Vec4 plane;
        Vec3 point;
        Vec3 mirrored;
    };
    // p' = p − 2 (n·p + d) n, worked by hand.
    const Case cases[] = {
        {"the floor at height 2.07", {0, 1, 0, -2.07f}, {1, 5, -3}, {1, -0.86f, -3}},
        {"a point on the plane stays", {0, 1, 0, -2.07f}, {4, 2.07f, 9}, {4, 2.07f, 9}},
        {"a tilted plane", {0.6f, 0.8f, 0, -1}, {1, 2, 3}, {-0.44f, 0.08f, 3}},
        {"a wall facing -x", {-1, 0, 0, 3}, {0, 1, 1}, {6, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mat4 m(0.0f);
        MirrorReflection::CalculateReflectionMatrix(m, c.plane);
        EXPECT_TRUE(Close(Apply(m, c.point), c.mirrored));
        EXPECT_EQ(m[3][3], 1);
        EXPECT_EQ(m[0][3], 0);
    }
}

class MirrorReflectionTest : public testing::ScaleScene {
  protected:
    MirrorReflectionTest() {
        engine::Node& viewer = world->CreateNode("Viewer");
        viewer.SetPosition({0, 1.6f, -3});
        viewer.SetRotation(engine::LookRotation({0, -0.3f, 1}));
        camera = viewer.AddComponent<engine::Camera>();
        camera->fieldOfView = 60;
        camera->nearClip = 0.05f;
        camera->farClip = 100;
        camera->SetDrawAspect(1.5f);
        mirror = &AddMirror("Mirror", 0.25f);
    }

    MirrorReflection& AddMirror(const std::string& name, float height) {
        engine::Node& node = world->CreateNode(name);
        node.SetPosition({0, height, 0});
        node.AddComponent<engine::MeshHolder>()->SetMesh(engine::BuiltinMesh("Plane"));
        node.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            testing::MaterialWith("_ReflectionTex", engine::PropertyType::Texture));
        return *node.AddComponent<MirrorReflection>();
    }

    // The reflection camera the mirror keeps for `viewer`, found by the name it gives it.
    engine::Camera* ReflectionCameraOf(const MirrorReflection& m, const engine::Camera& viewer) const {
        const std::string name = "Mirror Refl Camera id" + std::to_string(m.InstanceId()) + " for " +
                                 std::to_string(viewer.InstanceId());
        engine::Node* node = world->FindNode(name);
        return node ? node->GetComponent<engine::Camera>() : nullptr;
    }

    static Vec3 EyeOf(const Mat4& worldToCamera) { return Vec3(glm::inverse(worldToCamera)[3]); }

    engine::Camera* camera = nullptr;
    MirrorReflection* mirror = nullptr;
};

TEST_F(MirrorReflectionTest, TheReflectionCameraSeesFromTheMirroredEyeAndClipsAtTheSurface) {
    mirror->OnBeforeRender(*camera);
    engine::Camera* rc = ReflectionCameraOf(*mirror, *camera);
    ASSERT_NE(rc, nullptr);
    // The viewer at height 1.6 over a mirror at 0.25 (+0.07) sees from 2 × 0.32 − 1.6 = −0.96.
    EXPECT_TRUE(Close(EyeOf(rc->WorldToCameraMatrix()), {0, -0.96f, -3}));
    // Points on the clipping plane (the surface raised by the offset) land on the near plane, in front of the
    // mirror and behind it alike; points below it are clipped.
    const Mat4 viewProjection = rc->ProjectionMatrix(1.5f) * rc->WorldToCameraMatrix();
    for (Vec3 p : {Vec3(0, 0.32f, 2), Vec3(1, 0.32f, 5), Vec3(-2, 0.32f, 8)}) {
        const Vec4 clip = viewProjection * Vec4(p, 1);
        EXPECT_NEAR(clip.z / clip.w, -1, 1e-3f) << p.x << ", " << p.z;
    }
    const Vec4 below = viewProjection * Vec4(0, 0.1f, 4, 1);
    EXPECT_LT(below.z / below.w, -1);
    const Vec4 above = viewProjection * Vec4(0, 1, 4, 1);
    EXPECT_GT(above.z / above.w, -1);
    EXPECT_EQ(rc->cullingMask, ~(1u << 4)) << "layer 4 never shows in a reflection";
    ASSERT_TRUE(mirror->ReflectionTexture());
    EXPECT_EQ(mirror->ReflectionTexture()->Width(), 256);
    EXPECT_EQ(mirror->ReflectionTexture()->Height(), 256);
    const auto& material = mirror->GetNode().GetComponent<engine::MeshRenderer>()->SharedMaterial();
    EXPECT_EQ(material->GetTexture(engine::PropertyId("_ReflectionTex")), mirror->ReflectionTexture());
}

TEST_F(MirrorReflectionTest, EachEyeOfAStereoViewIsMirroredFromWhereItStands) {
    std::vector<Vec3> eyes;
    for (float offset : {-0.032f, 0.032f}) {
        camera->SetEye(engine::Eye::Offset(offset));
        mirror->OnBeforeRender(*camera);
        eyes.push_back(EyeOf(ReflectionCameraOf(*mirror, *camera)->WorldToCameraMatrix()));
    }
    camera->SetEye(engine::Eye{});
    // The eyes stand along the viewer's right axis, which the floor mirror leaves as it is.
    const Vec3 right = camera->GetNode().Right();
    EXPECT_TRUE(Close(eyes[1] - eyes[0], right * 0.064f));
    EXPECT_TRUE(Close((eyes[0] + eyes[1]) / 2.0f, {0, -0.96f, -3}));
}

TEST_F(MirrorReflectionTest, AMirrorSeenInAReflectionDoesNotRenderItsOwn) {
    MirrorReflection& other = AddMirror("Other mirror", -1);
    engine::RenderLists& lists = world->Get<engine::RenderLists>();
    lists.settings.pixelLightCount = 3;
    lists.settings.fogDensity = 0.2f;
    int draws = 0;
    bool guarded = false;
    int lightsDuring = -1;
    float fogDuring = -1;
    // What a renderer would do: the reflection camera's own draw runs the hooks of the mirrors it sees.
    lists.drawCamera = [&](engine::Camera& c) {
        ++draws;
        guarded = MirrorReflection::InsideRendering();
        lightsDuring = lists.settings.pixelLightCount;
        fogDuring = lists.settings.fogDensity;
        mirror->OnBeforeRender(c);
        other.OnBeforeRender(c);
    };
    mirror->OnBeforeRender(*camera);
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(guarded);
    EXPECT_EQ(other.ReflectionCameraCount(), 0u);
    EXPECT_EQ(mirror->ReflectionCameraCount(), 1u);
    EXPECT_FALSE(MirrorReflection::InsideRendering());
    EXPECT_EQ(lightsDuring, 0);
    EXPECT_EQ(fogDuring, 0.01f);
    EXPECT_EQ(lists.settings.pixelLightCount, 3);
    EXPECT_EQ(lists.settings.fogDensity, 0.2f);
    EXPECT_FALSE(lists.invertCulling);

    // Without the light limit switched off, it is never touched.
    mirror->m_DisablePixelLights = false;
    mirror->OnBeforeRender(*camera);
    EXPECT_EQ(lightsDuring, 3);
    lists.drawCamera = nullptr;
}

TEST_F(MirrorReflectionTest, CamerasTexturesAndSwitchingOff) {
    engine::Node& second = world->CreateNode("Second viewer");
    auto* camera2 = second.AddComponent<engine::Camera>();
    mirror->OnBeforeRender(*camera);
    mirror->OnBeforeRender(*camera2);
    EXPECT_EQ(mirror->ReflectionCameraCount(), 2u);
    const std::shared_ptr<engine::RenderTexture> first = mirror->ReflectionTexture();
    mirror->OnBeforeRender(*camera);
    EXPECT_EQ(mirror->ReflectionTexture(), first) << "all viewers share one texture";
    EXPECT_EQ(mirror->ReflectionCameraCount(), 2u);

    mirror->m_TextureSize = 128;
    mirror->OnBeforeRender(*camera);
    EXPECT_EQ(mirror->ReflectionTexture()->Width(), 128);
    EXPECT_NE(mirror->ReflectionTexture(), first);

    // A renderer switched off stops the reflection before anything is made.
    mirror->GetNode().GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    const std::shared_ptr<engine::RenderTexture> current = mirror->ReflectionTexture();
    const uint64_t passes = current->drawCount;
    mirror->OnBeforeRender(*camera);
    EXPECT_EQ(current->drawCount, passes);

    mirror->SetEnabled(false);
    EXPECT_EQ(mirror->ReflectionCameraCount(), 0u);
    EXPECT_FALSE(mirror->ReflectionTexture());
    EXPECT_EQ(ReflectionCameraOf(*mirror, *camera), nullptr);
    EXPECT_EQ(ReflectionCameraOf(*mirror, *camera2), nullptr);
}

TEST_F(MirrorReflectionTest, TheControllerFadesTheMirrorOutAcrossItsRangeAndSwitchesItOffAbove) {
    auto& fader = Create<MirrorReflectionController>(mirror->GetNode(), [](MirrorReflectionController& c) {
        c.ScaleMagnitudeCutoffStart = 10;
        c.ScaleMagnitudeCutoffEnd = 12;
    });
    auto* renderer = mirror->GetNode().GetComponent<engine::MeshRenderer>();
    struct Case {
        float magnitude;
        float fade;
        bool on;
    };
    const Case cases[] = {{-3, 0.3f, true}, {10, 0.3f, true}, {11, 0.15f, true},
                          {12, 0, false},   {20, 0, false},   {9, 0.3f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("magnitude " + std::to_string(c.magnitude));
        controller->ScaleMagnitude = c.magnitude;
        Frames(1);
        EXPECT_NEAR(renderer->Materials().front()->GetFloat("_Fade"), c.fade, 1e-6f);
        EXPECT_EQ(renderer->Enabled(), c.on);
    }
    fader.ScaleMagnitudeCutoffEnd = 10;
    controller->ScaleMagnitude = 50;
    Frames(1);
    EXPECT_NEAR(renderer->Materials().front()->GetFloat("_Fade"), 0.3f, 1e-6f)
        << "an empty range never fades";
    EXPECT_TRUE(renderer->Enabled());
}

TEST_F(MirrorReflectionTest, OnThePhonePlatformTheMirrorIsRemovedAtCreation) {
    engine::Headset::Current().SetPlatform(engine::HeadsetPlatform::Android);
    engine::Node& node = world->CreateNode("Phone mirror");
    node.AddComponent<engine::MeshRenderer>();
    const engine::Ref<engine::Node> ref = &node;
    Create<MirrorReflectionController>(node, [](MirrorReflectionController&) {});
    Frames(1);
    EXPECT_FALSE(ref);
    engine::Headset::Current().SetPlatform(engine::HeadsetPlatform::Headless);
}

}  // namespace
}  // namespace app
