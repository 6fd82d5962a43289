// A static mesh that lives on the GPU alone: whoever uploads it frees its CPU arrays, and reading them
// afterwards is an error that names the mesh.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/program/Platform.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/EngineWorld.h"

namespace engine {
namespace {

// A copy of the built-in quad that asks to be released once uploaded.
std::shared_ptr<Mesh> ReleasedQuad() {
    auto mesh = std::make_shared<Mesh>(*BuiltinMesh("Quad"));
    mesh->name = "test quad";
    mesh->MarkChanged();
    mesh->ReleaseAfterUpload();
    return mesh;
}

void ExpectErrorNamingTheMesh(const std::function<void()>& read) {
    try {
        read();
        ADD_FAILURE() << "reading a released mesh did not fail";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"test quad\""), std::string::npos) << e.what();
    }
}

TEST(MeshRelease, ReleasingFreesTheArraysKeepsTheBoundsAndRefusesLaterReads) {
    const auto mesh = ReleasedQuad();
    const Bounds bounds = mesh->bounds;
    EXPECT_TRUE(mesh->WantsRelease());
    mesh->ReleaseCpuCopy();
    EXPECT_FALSE(mesh->WantsRelease());
    EXPECT_TRUE(mesh->Released());
    EXPECT_EQ(mesh->positions.capacity(), 0u);
    EXPECT_EQ(mesh->indices.capacity(), 0u);
    EXPECT_EQ(mesh->bounds.center, bounds.center);
    EXPECT_EQ(mesh->bounds.extents, bounds.extents);
    ExpectErrorNamingTheMesh([&] { mesh->RecalculateBounds(); });
    ExpectErrorNamingTheMesh([&] { mesh->RecalculateNormals(); });
    ExpectErrorNamingTheMesh([&] { mesh->MarkChanged(); });
}

TEST(MeshRelease, ThePlatformWithoutAGpuReleasesAMeshOnceItWouldBeDrawn) {
    EngineWorld world;
    std::unique_ptr<Platform> platform = MakeNoGpuPlatform();
    world.SetDriver(platform.get());
    Node& node = world.CreateNode("quad");
    const auto released = ReleasedQuad();
    const auto kept = std::make_shared<Mesh>(*BuiltinMesh("Quad"));
    node.AddComponent<MeshHolder>()->SetMesh(released);
    node.AddComponent<MeshRenderer>();
    Node& other = world.CreateNode("kept quad");
    other.AddComponent<MeshHolder>()->SetMesh(kept);
    other.AddComponent<MeshRenderer>();
    world.Frame(1.0f / 60);
    world.SetDriver(nullptr);
    EXPECT_TRUE(released->Released());
    EXPECT_TRUE(released->positions.empty());
    // Meshes that did not ask keep their arrays.
    EXPECT_FALSE(kept->Released());
    EXPECT_EQ(kept->positions.size(), 4u);
}

}  // namespace
}  // namespace engine
