#pragma once
// Makes the GPU copies of the listed renderers and labels before they are first drawn: the meshes' buffers,
// the materials' programs (the instanced build too, for materials that may be drawn instanced), the textures
// those programs sample, a rehearsal of each material's draw, and the labels' layouts with their glyphs in
// the atlas. A scene whose objects sit hidden for a while (behind a black view, on a layer no camera shows
// yet, faded out, switched off) then appears without the frame that rasterises, uploads and compiles
// everything at once. Each frame spends at most a budget of time: on the enabled renderers listed since the
// last frame, then on a slice of the others, then the same for every renderer that exists, enabled or not,
// then on labels, then on the glyphs most labels are made of, for labels not made yet; before the first
// frame, on everything there is.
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

    // Takes note in `lists` of the renderers it has looked at.
    void Prepare(RenderLists& lists, PreparationLap::Clock::time_point deadline);
    // The last Prepare left renderers waiting for a program still being built in the background: those
    // queued behind them are made only once it is there.
    bool WaitingOnABuild() const { return waitingOnABuild; }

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
    static constexpr size_t kLookedOverPerFrame = 256;
    static constexpr size_t kGlancesPerClockRead = 64;

    enum class Step {
        Ready,      // it was ready already, seen at a glance
        Made,       // it is ready now
        Unfinished  // a program it needs is still being built; it is taken up again the next frame
    };

    // Prepares the renderers of `renderers` listed from `notLookedAtFrom` on, telling `lists` through
    // `lookedAtUpTo` how far it got, then a slice of the others from `lookOver` on, which it moves on;
    // answers false once the deadline has passed.
    bool PrepareList(const std::vector<MeshRenderer*>& renderers, size_t notLookedAtFrom, size_t& lookOver,
                     PreparationLap::Clock::time_point deadline, RenderLists& lists,
                     void (RenderLists::*lookedAtUpTo)(size_t));
    // Prepares `count` renderers from `from` on, going round past the end; answers how many it finished,
    // stopping at one it could not finish or once the deadline has passed.
    size_t PrepareRenderers(const std::vector<MeshRenderer*>& renderers, size_t from, size_t count,
                            PreparationLap::Clock::time_point deadline);
    Step PrepareRenderer(const MeshRenderer& renderer);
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
    size_t lookOverNext = 0;     // in the enabled renderers
    size_t lookOverAllNext = 0;  // in all renderers
    PreparationLap labelLap;
    std::unordered_map<uint64_t, ReadyFor> ready;  // by the renderer's instance id
    bool waitForBuilds = false;
    bool waitingOnABuild = false;
};

}  // namespace engine
