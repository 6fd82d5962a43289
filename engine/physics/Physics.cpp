#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

template <class C>
void AddOnce(std::vector<C*>& list, C* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

Physics& Physics::Current() {
    return World::Current().Get<Physics>();
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask) {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance >= 0)) return false;
    const Vec3 unit = direction / length;
    const Physics& physics = Current();
    float nearest = maxDistance;
    hit = RaycastHit{};
    physics.CastAgainst(physics.boxes, origin, unit, layerMask, nearest, hit);
    physics.CastAgainst(physics.spheres, origin, unit, layerMask, nearest, hit);
    if (!hit.collider) return false;
    hit.point = origin + unit * hit.distance;
    return true;
}

template <class C>
void Physics::CastAgainst(const std::vector<C*>& colliders, Vec3 origin, Vec3 direction, uint32_t layerMask,
                          float& nearest, RaycastHit& hit) const {
    for (C* collider : colliders) {
        Node& node = collider->GetNode();
        if (!((layerMask >> node.Layer()) & 1u)) continue;
        float distance = 0;
        if (!collider->Raycast(origin, direction, distance) || distance > nearest) continue;
        if (hit.collider && distance == nearest) continue;  // the first of equals wins
        nearest = distance;
        hit.collider = collider;
        hit.node = &node;
        hit.distance = distance;
    }
}

void Physics::Add(BoxCollider* box) {
    AddOnce(boxes, box);
}
void Physics::Remove(BoxCollider* box) {
    std::erase(boxes, box);
}
void Physics::Add(SphereCollider* sphere) {
    AddOnce(spheres, sphere);
}
void Physics::Remove(SphereCollider* sphere) {
    std::erase(spheres, sphere);
}

}  // namespace engine
