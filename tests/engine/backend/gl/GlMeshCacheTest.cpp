// The GL mesh cache gives a mesh that asks for it its CPU arrays back once they are on the GPU, and draws
// on from its own copy.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshHolder.h"
#include "tests/engine/backend/gl/gl_fixture.h"

namespace engine::testing {
namespace {

using GlMeshCacheTest = GlTest;

TEST_F(GlMeshCacheTest, TheGpuCopyDrawsOnAfterTheCpuArraysAreGone) {
    AddCamera({0, 0, 0}, Color(0, 0, 1, 1));
    Node& quad = AddQuad({0, 0, 2}, MakeMaterial("shaders/solid.shader.json", Color(1, 0, 0, 1)));
    auto mesh = std::make_shared<Mesh>(*BuiltinMesh("Quad"));
    mesh->name = "test quad";
    mesh->ReleaseAfterUpload();
    quad.GetComponent<MeshHolder>()->SetMesh(mesh);
    DrawFrame();
    EXPECT_TRUE(mesh->Released());
    EXPECT_TRUE(mesh->positions.empty());
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_TRUE(Near(Centre(), Color(1, 0, 0, 1)));
        EXPECT_EQ(Stats().triangles, 2);
        DrawFrame();
    }
}

}  // namespace
}  // namespace engine::testing
