#pragma once
// What the cameras of a frame cull from: each listed renderer that is enabled, on an active node and has a
// mesh, with its world box and its layer, side by side in one array. Working out the boxes walks the
// world matrices of every moved node, on cache lines all over the heap; the two eyes of a pair, each eye's
// cameras and the cameras drawing into textures then read the array instead. It is gathered again once a
// node has moved or changed layer, a renderer has come or gone, or the owner says the frame has moved on.
#include <cstdint>
#include <vector>

#include "engine/render/Bounds.h"

namespace engine {

class MeshRenderer;

class CullingCandidates {
  public:
    struct Entry {
        Bounds bounds;
        uint32_t layerBit;  // 1 << the node's layer, to test against a camera's culling mask
        const MeshRenderer* renderer;
    };

    // The entries for `renderers`, whose membership changes `listChanges` counts.
    const std::vector<Entry>& Of(const std::vector<MeshRenderer*>& renderers, uint64_t listChanges);
    // Gathers again at the next call: a mesh may have been swapped or reshaped, which no count shows.
    void Forget() { gathered = false; }

  private:
    void Gather(const std::vector<MeshRenderer*>& renderers);

    std::vector<Entry> entries;
    bool gathered = false;
    uint64_t placementsSeen = 0;
    uint64_t listSeen = 0;
};

}  // namespace engine
