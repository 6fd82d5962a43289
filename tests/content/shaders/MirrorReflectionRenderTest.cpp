// The planar mirror drawn on the GPU: what stands above it shows in it, its extra pass runs once per eye
// that draws it, and not at all while it is switched off.
#include <gtest/gtest.h>

#include "app/visuals/MirrorReflection.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/backend/gl/gl_fixture.h"

namespace engine::testing {
namespace {

class MirrorReflectionRenderTest : public GlTest {
  protected:
    void SetUp() override {}

    void Build(bool stereo) {
        Open(stereo ? 2 * kSize : kSize, kSize, stereo);
        if (!platform) return;
        Camera& camera = AddCamera({0, 2, -3}, Color(0, 0, 1, 1));
        camera.orthographic = false;
        camera.fieldOfView = 70;
        camera.GetNode().SetRotation(LookRotation(Vec3(0, -2, 3)));
        // A red card standing on the mirror, facing the camera; its reflection shows below it.
        AddQuad({0, 0.6f, 1.5f}, MakeMaterial("shaders/solid.shader.json", Color(1, 0, 0, 1)), 1.2f);
        Node& pool = world.CreateNode("pool");
        pool.AddComponent<MeshHolder>()->SetMesh(BuiltinMesh("Plane"));
        auto material = MakeMaterial("shaders/mirror.shader.json", Color(1, 1, 1, 1));
        material->SetFloat("_Fade", 1);
        mirrorRenderer = pool.AddComponent<MeshRenderer>();
        mirrorRenderer->SetSharedMaterial(material);
        mirror = pool.AddComponent<app::MirrorReflection>();
    }

    // Pixels that show the red card, itself or reflected.
    int RedPixels() {
        int red = 0;
        for (int y = 0; y < platform->Height(); ++y)
            for (int x = 0; x < platform->Width(); ++x) {
                const Color c = PixelAt(x, y);
                if (c.r > 0.5f && c.b < 0.3f) ++red;
            }
        return red;
    }

    uint64_t Passes() const {
        return mirror->ReflectionTexture() ? mirror->ReflectionTexture()->drawCount : 0;
    }

    app::MirrorReflection* mirror = nullptr;
    MeshRenderer* mirrorRenderer = nullptr;
};

TEST_F(MirrorReflectionRenderTest, WhatStandsAboveShowsInTheMirrorFromOnePassPerFrame) {
    Build(false);
    if (!platform) GTEST_SKIP();
    mirrorRenderer->SetEnabled(false);
    DrawFrame();
    const int withoutMirror = RedPixels();
    mirrorRenderer->SetEnabled(true);
    DrawFrame();
    const uint64_t first = Passes();
    DrawFrame();
    EXPECT_EQ(Passes() - first, 1u);
    EXPECT_GT(RedPixels(), withoutMirror + 20) << "the card's reflection lies in the pool";
}

TEST_F(MirrorReflectionRenderTest, EachEyeRendersItsOwnReflectionAndNoneWhileTheMirrorIsOff) {
    Build(true);
    if (!platform) GTEST_SKIP();
    DrawFrame();
    const uint64_t first = Passes();
    const int drawsWithMirror = Stats().drawCalls;
    DrawFrame();
    EXPECT_EQ(Passes() - first, 2u) << "one pass for each eye";
    mirrorRenderer->SetEnabled(false);
    DrawFrame();
    const uint64_t off = Passes();
    DrawFrame();
    EXPECT_EQ(Passes(), off) << "no pass while the mirror is off";
    // Per eye, the mirror costs its own draw and the reflected scene's: here the card.
    EXPECT_EQ(drawsWithMirror - Stats().drawCalls, 2 * 2);
}

}  // namespace
}  // namespace engine::testing
