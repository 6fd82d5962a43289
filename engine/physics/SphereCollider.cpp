#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/Physics.h"

namespace engine {

void SphereCollider::OnEnable() {
    Physics::Current().Add(this);
}

void SphereCollider::OnDisable() {
    Physics::Current().Remove(this);
}

bool SphereCollider::Raycast(Vec3 origin, Vec3 direction, float& distance) const {
    const Node& node = GetNode();
    const Vec3 scale = glm::abs(node.LossyScale());
    const float r = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    const Vec3 toOrigin = origin - node.TransformPoint(center);
    const float b = glm::dot(toOrigin, direction);
    const float c = glm::dot(toOrigin, toOrigin) - r * r;
    if (c > 0 && b > 0) return false;  // outside and pointing away
    const float discriminant = b * b - c;
    if (discriminant < 0) return false;
    const float enter = -b - std::sqrt(discriminant);
    if (enter < 0) return false;  // the origin is inside
    distance = enter;
    return true;
}

}  // namespace engine
