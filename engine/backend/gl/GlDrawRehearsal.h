#pragma once
// Draws a material once, unseen, into a tiny frame of the eyes' kind (colour and 24-bit depth), with the
// program, textures and blend, cull and depth state its real draws use. A driver that builds a pipeline for
// each such combination on the first draw needing it (a software one does, as do many phone drivers) then
// builds it while the renderer still waits hidden, not in the frame that first shows it. What the driver
// builds follows the program, the shader's state and the textures, not the parameter values: each such
// combination is rehearsed once, so a material's copies (taken per renderer for its own fade) find theirs
// rehearsed with the material they were copied from and cost nothing. The combinations are kept sorted in
// one block reserved at the first rehearsal, roomy enough that one first met mid-journey (a model first
// shown then) is noted without allocating.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/gl/GlFrameBuffer.h"
#include "engine/backend/gl/GlMaterialBinder.h"
#include "engine/backend/gl/GlMeshCache.h"
#include "engine/backend/gl/GlProgram.h"
#include "engine/backend/gl/GlState.h"
#include "engine/render/Material.h"

namespace engine {

class GlDrawRehearsal {
  public:
    // `cameraSerial` is the renderer's count of views, from which the rehearsal takes its own.
    GlDrawRehearsal(GlState& state_, GlMaterialBinder& binder_, uint64_t& cameraSerial_)
        : state(state_), binder(binder_), cameraSerial(cameraSerial_) {}

    void Rehearse(const GlMesh& mesh, GlProgram& program, const Material& material);

  private:
    struct Combination {
        const GlProgram* program;
        const Shader* shader;
        uint64_t textures;  // a digest of the textures the material sets, in order
        auto operator<=>(const Combination&) const = default;
    };
    static Combination CombinationOf(const GlProgram& program, const Material& material);
    // Notes the combination; false when it was noted before.
    bool Note(const Combination& c);

    GlState& state;
    GlMaterialBinder& binder;
    uint64_t& cameraSerial;
    std::unique_ptr<GlFrameBuffer> target;
    std::vector<Combination> rehearsed;  // sorted
};

}  // namespace engine
