#pragma once
// Spins its node at a constant rate about its own axes. Authored without a rate, it picks a random one of
// at most 20 degrees per second about each axis, so a row of spinners does not turn in step.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Types.h"

namespace app {

class Spinner : public engine::Component {
  public:
    engine::Vec3 Velocity{0, 0, 0};  // degrees per second about the node's own x, y and z

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTick() override;
};

}  // namespace app
