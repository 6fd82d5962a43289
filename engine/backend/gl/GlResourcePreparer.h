#pragma once
// Makes the GPU copies of the listed renderers and labels before they are first drawn: the meshes' buffers,
// the materials' programs (the instanced build too, for materials that may be drawn instanced), the textures
// those programs sample, a rehearsal of each material's draw, and the labels' layouts with their glyphs in
// the atlas. A scene whose objects sit
// hidden for a while (behind a black view, on a layer no camera shows yet, faded out) then appears without
// the frame that rasterises, uploads and compiles everything at once. Each frame spends at most a budget of
// time, renderers first, then labels, then the glyphs most labels are made of, for labels not made yet;
// before the first frame, everything there is.
#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/GlDrawRehearsal.h"
#include "engine/backend/gl/GlMeshCache.h"
#include "engine/backend/gl/GlProgramCache.h"
#include "engine/backend/gl/GlTextBatcher.h"
#include "engine/backend/gl/GlTextureCache.h"
#include "engine/backend/gl/PreparationLap.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class GlResourcePreparer {
  public:
    GlResourcePreparer(GlProgramCache& programs_, GlMeshCache& meshes_, GlTextureCache& textures_,
                       GlTextBatcher& labels_, GlDrawRehearsal& rehearsal_)
        : programs(programs_), meshes(meshes_), textures(textures_), labels(labels_), rehearsal(rehearsal_) {}

    void Prepare(const RenderLists& lists, PreparationLap::Clock::time_point deadline);

  private:
    // What a renderer was made ready with. A renderer whose mesh and first material are still these is
    // passed over with one look-up: objects fading in and out leave and rejoin the list all the time, and
    // each time the list changes it is walked again.
    struct ReadyFor {
        const Mesh* mesh;
        const Material* material;
        bool operator==(const ReadyFor&) const = default;
    };
    static constexpr size_t kReadyKeptBeyondTwiceTheList = 1024;

    PreparationLap::Step PrepareRenderer(const MeshRenderer& renderer);
    // Both answer false or null while a program the renderer needs is still being built in the background;
    // the renderer is taken up again the next frame.
    bool MakeRenderer(const MeshRenderer& renderer);
    GlProgram* PrepareProgram(const std::shared_ptr<Shader>& shader, const Material& material,
                              bool instanced);

    GlProgramCache& programs;
    GlMeshCache& meshes;
    GlTextureCache& textures;
    GlTextBatcher& labels;
    GlDrawRehearsal& rehearsal;
    PreparationLap rendererLap;
    PreparationLap labelLap;
    std::unordered_map<uint64_t, ReadyFor> ready;  // by the renderer's instance id
    bool waitForBuilds = false;
};

}  // namespace engine
