#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Node.h"
#include "engine/physics/Physics.h"

namespace engine {

void BoxCollider::OnEnable() {
    Physics::Current().Add(this);
}

void BoxCollider::OnDisable() {
    Physics::Current().Remove(this);
}

bool BoxCollider::Raycast(Vec3 origin, Vec3 direction, float& distance) const {
    const Mat4& toWorld = GetNode().LocalToWorld();
    // A node scaled flat on some axis has no inside to enter.
    if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-18f) return false;
    const Mat4 toLocal = glm::inverse(toWorld);
    // Transformed without normalising, the local ray keeps the world ray's parameter: t is a world distance.
    const Vec3 o = Vec3(toLocal * Vec4(origin, 1)) - center;
    const Vec3 d = Vec3(toLocal * Vec4(direction, 0));
    const Vec3 half = glm::abs(size) * 0.5f;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-12f) {
            if (std::abs(o[axis]) > half[axis]) return false;
            continue;
        }
        float near = (-half[axis] - o[axis]) / d[axis];
        float far = (half[axis] - o[axis]) / d[axis];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        exit = std::min(exit, far);
        if (!(enter <= exit)) return false;
    }
    if (enter < 0) return false;  // behind the origin, or the origin is inside
    distance = enter;
    return true;
}

}  // namespace engine
