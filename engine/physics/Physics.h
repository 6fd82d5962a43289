#pragma once
// Ray casts against the enabled colliders of active nodes, honouring the nodes' world transforms.
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class BoxCollider;
class Component;
class Node;
class SphereCollider;

constexpr int kIgnoreRaycastLayer = 2;
constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

struct RaycastHit {
    Component* collider = nullptr;
    Node* node = nullptr;
    Vec3 point{0, 0, 0};
    float distance = 0;
};

class Physics {
  public:
    static Physics& Current();

    // The nearest collider the ray enters within `maxDistance` (infinity for no limit) on a layer of
    // `layerMask`. A ray that starts inside a collider does not hit that collider.
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                        uint32_t layerMask = kDefaultRaycastLayers);

    void Add(BoxCollider* box);
    void Remove(BoxCollider* box);
    void Add(SphereCollider* sphere);
    void Remove(SphereCollider* sphere);

  private:
    template <class C>
    void CastAgainst(const std::vector<C*>& colliders, Vec3 origin, Vec3 direction, uint32_t layerMask,
                     float& nearest, RaycastHit& hit) const;

    std::vector<BoxCollider*> boxes;
    std::vector<SphereCollider*> spheres;
};

}  // namespace engine
