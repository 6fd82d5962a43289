#pragma once
// A sphere in its node's local space. Its world radius is `radius` times the node's largest scale
// component, so a non-uniformly scaled node keeps it round.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Types.h"

namespace engine {

class SphereCollider : public Component {
  public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    void Fields(FieldVisitor& v) override {
        v("center", center);
        v("radius", radius);
    }

    void OnEnable() override;
    void OnDisable() override;

    // The world distance along a unit direction at which the ray enters the sphere.
    bool Raycast(Vec3 origin, Vec3 direction, float& distance) const;
};

}  // namespace engine
