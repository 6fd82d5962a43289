#pragma once
// A world drawn offscreen into a small frame, with helpers to place cameras and quads and read pixels back.
// Without an EGL device the tests say so and skip.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/offscreen/OffscreenPlatform.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLists.h"
#include "tests/engine/EngineWorld.h"

namespace engine::testing {

class GlTest : public ::testing::Test {
  protected:
    static constexpr int kSize = 64;

    void SetUp() override { Open(kSize, kSize); }

    void Open(int width, int height, bool stereo = false, float eyeDistance = 0.064f, ViewerLens lens = {}) {
        world.Get<Assets>().SetRoots({std::filesystem::path(TENFOLD_SOURCE_DIR) / "content"});
        ProgramOptions options;
        options.width = width;
        options.height = height;
        options.stereo = stereo;
        options.eyeDistance = eyeDistance;
        options.lens = lens;
        std::string error;
        platform = std::make_unique<OffscreenPlatform>();
        if (!platform->Open(options, world, error)) {
            platform.reset();
            GTEST_SKIP() << "no EGL device to render with: " << error;
        }
        world.SetDriver(platform.get());
    }

    void TearDown() override { world.SetDriver(nullptr); }

    // A camera at `position` looking along +z, orthographic over ±1 unit vertically.
    Camera& AddCamera(Vec3 position = Vec3(0), Color background = Color(0, 0, 1, 1), float depth = 0) {
        Node& n = world.CreateNode("camera");
        n.SetPosition(position);
        auto* camera = n.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1;
        camera->nearClip = 0.1f;
        camera->farClip = 100;
        camera->clearMode = ClearMode::Color;
        camera->backgroundColor = background;
        camera->depth = depth;
        return *camera;
    }

    std::shared_ptr<Material> MakeMaterial(const char* shader, Color color, float fade = 1) {
        auto material = std::make_shared<Material>(world.Get<Assets>().Load<Shader>(shader));
        material->SetColor("_Color", color);
        if (material->HasProperty("_Fade")) material->SetFloat("_Fade", fade);
        return material;
    }

    // A quad of `size` facing the cameras, centred at `position`.
    Node& AddQuad(Vec3 position, std::shared_ptr<Material> material, float size = 2, int layer = 0) {
        Node& n = world.CreateNode("quad");
        n.SetPosition(position);
        n.SetLocalScale(Vec3(size, size, 1));
        n.SetLayer(layer);
        n.AddComponent<MeshHolder>()->SetMesh(BuiltinMesh("Quad"));
        n.AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
        return n;
    }

    void DrawFrame() { world.Frame(1.0f / 60.0f); }

    // The colour at pixel (x, y), y counted from the bottom.
    Color PixelAt(int x, int y) {
        const std::vector<uint8_t>& pixels = platform->ReadFrame();
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(platform->Width()) +
                                    static_cast<size_t>(x)) *
                                   4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    Color Centre() { return PixelAt(platform->Width() / 2, platform->Height() / 2); }

    const RenderStats& Stats() { return world.Get<RenderLists>().lastFrame; }

    EngineWorld world;
    std::unique_ptr<OffscreenPlatform> platform;
};

// Colours agree to within a couple of 8-bit steps.
inline ::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 2.5f / 255) {
    const float d = std::max(
        {std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected (" << expected.r
           << ", " << expected.g << ", " << expected.b << ")";
}

}  // namespace engine::testing
