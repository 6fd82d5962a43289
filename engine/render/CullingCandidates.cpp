#include "engine/render/CullingCandidates.h"

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// Moved nodes this far ahead are fetched into the cache while the current one is placed, and their parents
// half as far ahead, once the node's own line with the parent has arrived.
constexpr size_t kFetchAhead = 16;

void PrefetchParent(const Node& node) {
    if (const Node* parent = node.Parent()) parent->PrefetchPlacement();
}

}  // namespace

void CullingCandidates::Listed(MeshRenderer& r) {
    if (r.candidateSlot >= 0) return;
    int32_t slot;
    if (freeSlots.empty()) {
        slot = static_cast<int32_t>(sources.size());
        sources.emplace_back();
        MakeRoomForEverySource();
    } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    Node& node = r.GetNode();
    Source& source = sources[static_cast<size_t>(slot)];
    source.renderer = &r;
    source.node = &node;
    source.nextOnNode = node.WatchSlot();
    node.GetWorld().Watch(node, slot);
    r.candidateSlot = slot;
    MarkStale(slot);
}

// The other arrays hold at most one item per source: with room for as many as `sources` has room for, a
// frame that switches renderers on and off allocates nothing, and they grow only as `sources` does.
void CullingCandidates::MakeRoomForEverySource() {
    const size_t room = sources.capacity();
    if (freeSlots.capacity() >= room) return;
    freeSlots.reserve(room);
    stale.reserve(room);
    entries.reserve(room);
    entrySources.reserve(room);
}

void CullingCandidates::Unlisted(MeshRenderer& r) {
    const int32_t slot = r.candidateSlot;
    if (slot < 0) return;
    Source& source = sources[static_cast<size_t>(slot)];
    if (source.entry >= 0) Drop(source);
    Unwatch(slot);
    // A slot still waiting in `stale` stays marked so: it is not listed there twice once taken again.
    const bool waiting = source.stale;
    source = Source{};
    source.stale = waiting;
    freeSlots.push_back(slot);
    r.candidateSlot = -1;
}

void CullingCandidates::MeshSwapped(const MeshRenderer& r) {
    if (r.candidateSlot >= 0) MarkStale(r.candidateSlot);
}

void CullingCandidates::MarkStale(int32_t slot) {
    Source& source = sources[static_cast<size_t>(slot)];
    if (source.stale) return;
    source.stale = true;
    stale.push_back(slot);
}

void CullingCandidates::Unwatch(int32_t slot) {
    const Source& source = sources[static_cast<size_t>(slot)];
    Node& node = *source.node;
    if (node.WatchSlot() == slot) {
        if (source.nextOnNode >= 0)
            node.GetWorld().Watch(node, source.nextOnNode);
        else
            node.GetWorld().Unwatch(node);
        return;
    }
    for (int32_t at = node.WatchSlot();; at = sources[static_cast<size_t>(at)].nextOnNode) {
        Source& before = sources[static_cast<size_t>(at)];
        if (before.nextOnNode == slot) {
            before.nextOnNode = source.nextOnNode;
            return;
        }
    }
}

const std::vector<CullingCandidates::Entry>& CullingCandidates::Of(World& world) {
    FollowMovedNodes(world);
    // Renderers just listed or given another mesh, after the moved ones: those that moved as well are
    // placed once.
    for (const int32_t slot : stale) {
        Source& source = sources[static_cast<size_t>(slot)];
        if (!source.stale) continue;
        source.stale = false;
        if (source.renderer) ReadMesh(slot);
    }
    stale.clear();
    FollowReshapedMeshes();
    return entries;
}

void CullingCandidates::FollowMovedNodes(World& world) {
    const std::vector<Node*>& moved = world.ChangedWatched();
    const size_t count = moved.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kFetchAhead < count) moved[i + kFetchAhead]->PrefetchPlacement();
        if (i + kFetchAhead / 2 < count) PrefetchParent(*moved[i + kFetchAhead / 2]);
        const Node& node = *moved[i];
        for (int32_t slot = node.WatchSlot(); slot >= 0;
             slot = sources[static_cast<size_t>(slot)].nextOnNode) {
            const Source& source = sources[static_cast<size_t>(slot)];
            if (source.mesh && !source.stale) Place(slot);
        }
    }
    world.ForgetChangedWatched();
}

// Every listed renderer's mesh is the one its holder has now (a swap marks it stale), so none of the kept
// meshes has gone away.
void CullingCandidates::FollowReshapedMeshes() {
    const uint64_t shapes = Mesh::ShapeChanges();
    if (shapes == shapesSeen) return;
    shapesSeen = shapes;
    for (size_t slot = 0; slot < sources.size(); ++slot) {
        Source& source = sources[slot];
        if (!source.mesh || source.mesh->bounds == source.meshBounds) continue;
        source.meshBounds = source.mesh->bounds;
        Place(static_cast<int32_t>(slot));
    }
}

void CullingCandidates::ReadMesh(int32_t slot) {
    Source& source = sources[static_cast<size_t>(slot)];
    source.mesh = source.renderer->GetMesh();
    if (!source.mesh) {
        if (source.entry >= 0) Drop(source);
        return;
    }
    source.meshBounds = source.mesh->bounds;
    Place(slot);
}

void CullingCandidates::Place(int32_t slot) {
    Source& source = sources[static_cast<size_t>(slot)];
    const Entry entry{source.meshBounds.Transformed(source.node->LocalToWorld()), 1u << source.node->Layer(),
                      source.renderer};
    if (source.entry >= 0) {
        entries[static_cast<size_t>(source.entry)] = entry;
        return;
    }
    source.entry = static_cast<int32_t>(entries.size());
    entries.push_back(entry);
    entrySources.push_back(slot);
}

void CullingCandidates::Drop(Source& source) {
    // The last entry fills the gap.
    const auto place = static_cast<size_t>(source.entry);
    entries[place] = entries.back();
    entrySources[place] = entrySources.back();
    sources[static_cast<size_t>(entrySources[place])].entry = source.entry;
    entries.pop_back();
    entrySources.pop_back();
    source.entry = -1;
}

}  // namespace engine
