#pragma once
// A box in its node's local space, centred at `center` with edge lengths `size`. It takes part in ray
// casts while enabled on an active node; a rotated or scaled node turns and stretches it.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Types.h"

namespace engine {

class BoxCollider : public Component {
  public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    void Fields(FieldVisitor& v) override {
        v("center", center);
        v("size", size);
    }

    void OnEnable() override;
    void OnDisable() override;

    // The world distance along a unit direction at which the ray enters the box.
    bool Raycast(Vec3 origin, Vec3 direction, float& distance) const;
};

}  // namespace engine
