#pragma once
// The GPU copies of meshes: one vertex array per mesh, uploaded when first drawn and again whenever the
// mesh's version moves on. Entries hold the mesh weakly, so a mesh that has died is told apart from a new
// one at the same address, and Sweep() frees the buffers of dead ones. A mesh that asks for it gives up its
// CPU arrays once they are on the GPU. Meshes drawn instanced get a second vertex array that also reads
// the instances' matrices and values from one stream buffer, filled again for every instanced draw.
#include "engine/backend/gl/GlApi.h"

#include <array>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/GlState.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"

namespace engine {

class MeshRenderer;

// What an instanced draw reads per copy of the mesh: its matrix and its per-instance parameters (a float in
// x, a colour whole), in the order of the program's slots.
struct GlInstance {
    Mat4 objectToWorld{1};
    std::array<Vec4, Shader::kMaxPerInstance> values{};
};

struct GlMesh {
    GLuint vao = 0;
    GLuint instancedVao = 0;  // made on the first instanced draw
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    std::weak_ptr<const Mesh> owner;
};

class GlMeshCache {
  public:
    explicit GlMeshCache(GlState& state_) : state(state_) {}
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The renderer's mesh on the GPU; nullptr when it has none.
    const GlMesh* Get(const MeshRenderer& renderer);
    // The same for `mesh`, the renderer's own as it was just asked for.
    const GlMesh* Get(const MeshRenderer& renderer, Mesh& mesh);
    const GlMesh* Get(const std::shared_ptr<Mesh>& mesh);
    // Binds the mesh's instanced vertex array with `instances` in its stream buffer.
    void BindInstanced(const GlMesh& mesh, std::span<const GlInstance> instances);
    // The renderer's mesh on the GPU, uploaded only when it has no copy there yet: a copy behind its mesh's
    // changes is brought up to date by the next draw, not ahead of it. nullptr when it has no mesh.
    const GlMesh* Prepare(const MeshRenderer& renderer);
    // Makes the instanced vertex array ahead of the mesh's first instanced draw.
    void PrepareInstanced(const GlMesh& mesh);
    void Sweep();

  private:
    GlMesh* Find(Mesh& mesh);
    GlMesh* FindAlive(const Mesh& mesh);
    GlMesh& Insert(const std::shared_ptr<Mesh>& mesh);
    void Upload(GlMesh& gpu, Mesh& mesh);
    void MakeInstancedVertexArray(GlMesh& gpu);
    static void SetVertexAttributes();

    struct PackedVertex {
        float position[3];
        float normal[3];
        float uv0[2];
        float uv1[2];
        uint8_t color[4];
    };

    GlState& state;
    std::unordered_map<const Mesh*, GlMesh> meshes;
    std::vector<PackedVertex> staging;
    GLuint instanceBuffer = 0;
};

}  // namespace engine
