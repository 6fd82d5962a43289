#include "engine/backend/gl/GlDrawRehearsal.h"

namespace engine {

namespace {

constexpr int kTargetSize = 4;

}  // namespace

void GlDrawRehearsal::Rehearse(const GlMesh& mesh, GlProgram& program, const Material& material) {
    if (mesh.indexCount < 3 || !rehearsed.insert(&material).second) return;
    if (!target) target = std::make_unique<GlFrameBuffer>(kTargetSize, kTargetSize, 24);
    state.BindFramebuffer(target->Id());
    state.SetViewport({0, 0, kTargetSize, kTargetSize});
    CameraView view;
    view.serial = ++cameraSerial;
    binder.Use(program, view, SceneInputs{});
    binder.BindMaterial(program, material);
    const Shader& shader = *material.GetShader();
    state.SetBlend(shader.blend);
    state.SetCull(shader.cull, false);
    state.SetDepth(shader.depthTest, shader.depthWrite);
    binder.SetObject(program, view, Mat4(1));
    state.BindVertexArray(mesh.vao);
    // One triangle is enough for the driver to build what the whole mesh needs.
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
