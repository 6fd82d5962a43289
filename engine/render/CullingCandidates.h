#pragma once
// What the cameras of a frame cull from: each listed renderer that has a mesh, with its world box and its
// layer, side by side in one array. Working out a box reads the renderer, its node's world matrix and
// its parents', the mesh holder and the mesh, on cache lines all over the heap, so the entries are kept
// from frame to frame: only those whose node has moved or changed layer (the nodes are watched), whose
// renderer has just been listed, or whose mesh has been swapped or reshaped are worked out again.
#include <cstdint>
#include <vector>

#include "engine/render/Bounds.h"

namespace engine {

class Mesh;
class MeshRenderer;
class Node;
class World;

class CullingCandidates {
  public:
    struct Entry {
        Bounds bounds;
        uint32_t layerBit;  // 1 << the node's layer, to test against a camera's culling mask
        const MeshRenderer* renderer;
    };

    // A renderer enabled on an active node, and one no longer.
    void Listed(MeshRenderer& r);
    void Unlisted(MeshRenderer& r);
    // The listed renderer `r` may draw another mesh, or none: its holder was made, destroyed or given one.
    void MeshSwapped(const MeshRenderer& r);

    // The entries, brought up to date with every change in `world` since the last call.
    const std::vector<Entry>& Of(World& world);

  private:
    // What a listed renderer's box is worked out from, in the slot the renderer keeps.
    struct Source {
        const MeshRenderer* renderer = nullptr;  // none: the slot is free
        Node* node = nullptr;
        const Mesh* mesh = nullptr;  // none: the renderer is no candidate
        Bounds meshBounds;           // the mesh's own box, as last read
        int32_t entry = -1;          // place in `entries`, while a candidate
        int32_t nextOnNode = -1;     // the slot of another listed renderer on the same node
        bool stale = false;          // waiting in `stale` to have its mesh read
    };

    void MakeRoomForEverySource();
    void MarkStale(int32_t slot);
    // Unchains the source from its node, which is watched for as long as a listed renderer sits on it.
    void Unwatch(int32_t slot);
    // Reads the renderer's mesh again.
    void ReadMesh(int32_t slot);
    // Works out the box from the node's world matrix and the kept mesh box.
    void Place(int32_t slot);
    void Drop(Source& source);
    void FollowMovedNodes(World& world);
    void FollowReshapedMeshes();

    std::vector<Entry> entries;
    std::vector<int32_t> entrySources;  // the source slot of each entry
    std::vector<Source> sources;
    std::vector<int32_t> freeSlots;
    std::vector<int32_t> stale;
    uint64_t shapesSeen = 0;
};

}  // namespace engine
