#include "engine/render/CullingCandidates.h"

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// Renderers this far ahead are fetched into the cache while the current one is worked on, and their nodes
// and mesh holders half as far ahead, once the renderer itself has arrived.
constexpr size_t kFetchAhead = 16;

}  // namespace

const std::vector<CullingCandidates::Entry>& CullingCandidates::Of(
    const std::vector<MeshRenderer*>& renderers, uint64_t listChanges) {
    const uint64_t placements = Node::PlacementChanges();
    if (!gathered || placements != placementsSeen || listChanges != listSeen) {
        Gather(renderers);
        placementsSeen = placements;
        listSeen = listChanges;
        gathered = true;
    }
    return entries;
}

void CullingCandidates::Gather(const std::vector<MeshRenderer*>& renderers) {
    entries.clear();
    // Room for as many as the list has room for: the array grows only in a frame in which the list grew.
    entries.reserve(renderers.capacity());
    const size_t count = renderers.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kFetchAhead < count) __builtin_prefetch(renderers[i + kFetchAhead]);
        if (i + kFetchAhead / 2 < count) renderers[i + kFetchAhead / 2]->PrefetchPlacement();
        const MeshRenderer* r = renderers[i];
        if (!r->IsActiveAndEnabled() || !r->GetMesh()) continue;
        entries.push_back({r->WorldBounds(), 1u << r->GetNode().Layer(), r});
    }
}

}  // namespace engine
