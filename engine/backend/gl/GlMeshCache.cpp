#include "engine/backend/gl/GlMeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/backend/gl/GlslPrelude.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

void Attribute(GLuint location, GLint size, GLenum type, bool normalized, size_t stride, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

uint8_t ToByte(float c) {
    return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

void DeleteBuffers(GlMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.instancedVao) glDeleteVertexArrays(1, &gpu.instancedVao);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    state.BindVertexArray(0);
    for (auto& [mesh, gpu] : meshes)
        DeleteBuffers(gpu);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
}

const GlMesh* GlMeshCache::Get(const MeshRenderer& renderer) {
    Mesh* mesh = renderer.GetMesh();
    return mesh ? Get(renderer, *mesh) : nullptr;
}

const GlMesh* GlMeshCache::Get(const MeshRenderer& renderer, Mesh& mesh) {
    if (GlMesh* gpu = Find(mesh)) return gpu;
    const MeshHolder* holder = renderer.GetComponent<MeshHolder>();
    return holder && holder->GetMesh() ? &Insert(holder->GetMesh()) : nullptr;
}

const GlMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    if (GlMesh* gpu = Find(*mesh)) return gpu;
    return &Insert(mesh);
}

const GlMesh* GlMeshCache::Prepare(const MeshRenderer& renderer) {
    const Mesh* mesh = renderer.GetMesh();
    if (!mesh) return nullptr;
    if (GlMesh* gpu = FindAlive(*mesh)) return gpu;
    return Get(renderer);
}

GlMesh* GlMeshCache::FindAlive(const Mesh& mesh) {
    const auto it = meshes.find(&mesh);
    return it == meshes.end() || it->second.owner.expired() ? nullptr : &it->second;
}

GlMesh* GlMeshCache::Find(Mesh& mesh) {
    GlMesh* found = FindAlive(mesh);
    if (!found) return nullptr;
    GlMesh& gpu = *found;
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
    SetVertexAttributes();

    gpu.indexCount = valid ? static_cast<GLsizei>(mesh.indices.size() / 3 * 3) : 0;
    gpu.version = mesh.Version();
    if (mesh.WantsRelease()) mesh.ReleaseCpuCopy();
}

// The mesh's attributes from its vertex buffer, which is bound.
void GlMeshCache::SetVertexAttributes() {
    constexpr size_t stride = sizeof(PackedVertex);
    Attribute(kPositionAttribute, 3, GL_FLOAT, false, stride, offsetof(PackedVertex, position));
    Attribute(kNormalAttribute, 3, GL_FLOAT, false, stride, offsetof(PackedVertex, normal));
    Attribute(kUV0Attribute, 2, GL_FLOAT, false, stride, offsetof(PackedVertex, uv0));
    Attribute(kUV1Attribute, 2, GL_FLOAT, false, stride, offsetof(PackedVertex, uv1));
    Attribute(kColorAttribute, 4, GL_UNSIGNED_BYTE, true, stride, offsetof(PackedVertex, color));
}

// The same buffers as the mesh's own vertex array, and the instance stream, one step per instance. The
// buffers' storage may be replaced by later uploads; the vertex array refers to them by name.
void GlMeshCache::MakeInstancedVertexArray(GlMesh& gpu) {
    if (!instanceBuffer) glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &gpu.instancedVao);
    state.BindVertexArray(gpu.instancedVao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    SetVertexAttributes();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    constexpr size_t stride = sizeof(GlInstance);
    for (GLuint column = 0; column < 4; ++column) {
        Attribute(kInstanceMatrixAttribute + column, 4, GL_FLOAT, false, stride,
                  offsetof(GlInstance, objectToWorld) + column * sizeof(Vec4));
        glVertexAttribDivisor(kInstanceMatrixAttribute + column, 1);
    }
    for (GLuint slot = 0; slot < Shader::kMaxPerInstance; ++slot) {
        Attribute(kInstanceValueAttribute + slot, 4, GL_FLOAT, false, stride,
                  offsetof(GlInstance, values) + slot * sizeof(Vec4));
        glVertexAttribDivisor(kInstanceValueAttribute + slot, 1);
    }
}

void GlMeshCache::PrepareInstanced(const GlMesh& mesh) {
    // The cache owns its entries; callers hold them as read-only.
    GlMesh& gpu = const_cast<GlMesh&>(mesh);
    if (!gpu.instancedVao) MakeInstancedVertexArray(gpu);
}

void GlMeshCache::BindInstanced(const GlMesh& mesh, std::span<const GlInstance> instances) {
    PrepareInstanced(mesh);
    state.BindVertexArray(mesh.instancedVao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A new store for every draw, so the driver need not wait for the draw before that read the last one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data(),
                 GL_STREAM_DRAW);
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
