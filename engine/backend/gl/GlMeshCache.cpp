#include "engine/backend/gl/GlMeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/backend/gl/GlslPrelude.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

uint8_t ToByte(float c) {
    return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

void DeleteBuffers(GlMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    state.BindVertexArray(0);
    for (auto& [mesh, gpu] : meshes)
        DeleteBuffers(gpu);
}

const GlMesh* GlMeshCache::Get(const MeshRenderer& renderer) {
    Mesh* mesh = renderer.GetMesh();
    if (!mesh) return nullptr;
    if (GlMesh* gpu = Find(*mesh)) return gpu;
    const MeshHolder* holder = renderer.GetComponent<MeshHolder>();
    return holder && holder->mesh ? &Insert(holder->mesh) : nullptr;
}

const GlMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    if (GlMesh* gpu = Find(*mesh)) return gpu;
    return &Insert(mesh);
}

GlMesh* GlMeshCache::Find(Mesh& mesh) {
    const auto it = meshes.find(&mesh);
    if (it == meshes.end() || it->second.owner.expired()) return nullptr;
    GlMesh& gpu = it->second;
    if (gpu.version != mesh.Version()) Upload(gpu, mesh);
    return &gpu;
}

GlMesh& GlMeshCache::Insert(const std::shared_ptr<Mesh>& mesh) {
    GlMesh& gpu = meshes[mesh.get()];
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    gpu.owner = mesh;
    Upload(gpu, *mesh);
    return gpu;
}

void GlMeshCache::Upload(GlMesh& gpu, Mesh& mesh) {
    mesh.ExpectCpuCopy("the GPU upload");
    // One interleaved buffer with every attribute; arrays a mesh lacks read as zero, and colours as white.
    const size_t count = mesh.positions.size();
    staging.resize(count);
    for (size_t i = 0; i < count; ++i) {
        PackedVertex& v = staging[i];
        const Vec3 p = mesh.positions[i];
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0);
        const Vec2 t0 = i < mesh.uv0.size() ? mesh.uv0[i] : Vec2(0);
        const Vec2 t1 = i < mesh.uv1.size() ? mesh.uv1[i] : Vec2(0);
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        v = PackedVertex{{p.x, p.y, p.z},
                         {n.x, n.y, n.z},
                         {t0.x, t0.y},
                         {t1.x, t1.y},
                         {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
    }
    // Indices past the positions would read outside the buffer; such a mesh draws nothing.
    const bool valid =
        std::all_of(mesh.indices.begin(), mesh.indices.end(), [&](uint32_t i) { return i < count; });

    state.BindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(PackedVertex)), staging.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    auto attribute = [&](GLuint location, GLint size, GLenum type, bool normalized, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(kPositionAttribute, 3, GL_FLOAT, false, offsetof(PackedVertex, position));
    attribute(kNormalAttribute, 3, GL_FLOAT, false, offsetof(PackedVertex, normal));
    attribute(kUV0Attribute, 2, GL_FLOAT, false, offsetof(PackedVertex, uv0));
    attribute(kUV1Attribute, 2, GL_FLOAT, false, offsetof(PackedVertex, uv1));
    attribute(kColorAttribute, 4, GL_UNSIGNED_BYTE, true, offsetof(PackedVertex, color));

    gpu.indexCount = valid ? static_cast<GLsizei>(mesh.indices.size() / 3 * 3) : 0;
    gpu.version = mesh.Version();
    if (mesh.WantsRelease()) mesh.ReleaseCpuCopy();
}

void GlMeshCache::Sweep() {
    state.BindVertexArray(0);
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.owner.expired()) {
            DeleteBuffers(it->second);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
