#pragma once
// Fills the whole scale range, once at creation, with a floor grid and a "10ⁿ" ring for every power of ten:
// each pair is cloned from two authored scaler objects and given its power's size, so it appears and fades
// with the scale like any other object, at a fixed spot on the floor below the viewer.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace app {

class ScalerObject;

class GridGenerator : public engine::Component {
  public:
    engine::Ref<ScalerObject> GridBase;
    // Carries a ScaleCircle on its node or an active descendant.
    engine::Ref<ScalerObject> CircleBase;
    int32_t minScale = -25;
    int32_t maxScale = 24;  // inclusive
    float GridHeight = -1.5f;
    // Orders of magnitude from the viewed scale at which a grid or ring is gone.
    float OverrideFadeMagnitude = 2;

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;

  private:
    ScalerObject& CloneForPower(const ScalerObject& base, int32_t power);
};

}  // namespace app
