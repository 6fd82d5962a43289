#pragma once
#include "engine/core/Node.h"

namespace engine {

// Copies `original` and its subtree under `parent` (or as a root of the active scene): nodes with their
// names, tags, layers, active flags and transforms; components with their reflected fields. References
// into the copied subtree are remapped to the copy. Call inside a creation batch (World::Instantiate).
Node& CloneSubtree(World& world, const Node& original, Node* parent);

}  // namespace engine
