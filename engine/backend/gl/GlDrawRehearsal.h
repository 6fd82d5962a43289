#pragma once
// Draws a material once, unseen, into a tiny frame of the eyes' kind (colour and 24-bit depth), with the
// program, textures and blend, cull and depth state its real draws use. A driver that builds a pipeline for
// each such combination on the first draw needing it (a software one does, as do many phone drivers) then
// builds it while the renderer still waits hidden, not in the frame that first shows it. Each material is
// rehearsed once.
#include <cstdint>
#include <memory>
#include <unordered_set>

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
    GlState& state;
    GlMaterialBinder& binder;
    uint64_t& cameraSerial;
    std::unique_ptr<GlFrameBuffer> target;
    std::unordered_set<const Material*> rehearsed;
};

}  // namespace engine
