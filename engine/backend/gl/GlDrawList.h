#pragma once
// What one camera draws, gathered in three steps: the renderers it sees (layer and frustum), then — after the
// before-render hooks have had their say — one item per material, split into the opaque pass (sorted to save
// state changes) and the transparent pass (sorted back to front). The lists keep their storage between
// frames.
#include <vector>

#include "engine/backend/gl/CameraView.h"
#include "engine/backend/gl/GlProgramCache.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class GlDrawList {
  public:
    struct Item {
        const MeshRenderer* renderer;
        const Material* material;
        GlProgram* program;
        int queue;
        float distance;  // squared, from the camera to the renderer's box
    };

    void Collect(const std::vector<MeshRenderer*>& renderers, const CameraView& view);
    const std::vector<const MeshRenderer*>& Seen() const { return seen; }
    // Items for the renderers still enabled once the hooks have run; compiles programs on first use.
    void Build(GlProgramCache& programs, const CameraView& view);

    const std::vector<Item>& Opaque() const { return opaque; }
    const std::vector<Item>& Transparent() const { return transparent; }

  private:
    std::vector<const MeshRenderer*> seen;
    std::vector<Item> opaque;
    std::vector<Item> transparent;
};

}  // namespace engine
