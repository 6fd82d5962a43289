#include "engine/backend/gl/GlDrawRehearsal.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kTargetSize = 4;
// Far more combinations than the experience's materials make (a few hundred); 24 bytes each.
constexpr size_t kCombinationRoom = 2048;

uint64_t Mix(uint64_t seed, uint64_t value) {
    // The 64-bit finaliser of a well-known integer hash, applied to the running digest and the next value.
    uint64_t h = seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

uint64_t Address(const void* p) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
}

}  // namespace


GlDrawRehearsal::Combination GlDrawRehearsal::CombinationOf(const GlProgram& program, const Material& material) {
    uint64_t textures = 0;
    for (const auto& slot : material.Textures())
        textures = Mix(Mix(textures, static_cast<uint64_t>(slot.id.Value())), Address(slot.value.get()));
    return {&program, material.GetShader().get(), textures};
}

bool GlDrawRehearsal::Note(const Combination& c) {
    if (rehearsed.capacity() == 0) rehearsed.reserve(kCombinationRoom);
    const auto at = std::lower_bound(rehearsed.begin(), rehearsed.end(), c);
    if (at != rehearsed.end() && *at == c) return false;
    rehearsed.insert(at, c);
    return true;
}

void GlDrawRehearsal::Rehearse(const GlMesh& mesh, GlProgram& program, const Material& material) {
    if (mesh.indexCount < 3 || !Note(CombinationOf(program, material))) return;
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
