#pragma once
// A body on a circular orbit round its controller's node: every frame it is made the controller's child,
// placed on the circle at the angle time × TimeRef / RelativeTime (on the controller's +z axis at angle 0,
// on +x a quarter turn later) and sized from the controller's reference values; an optional ring node is
// scaled to the orbit's radius. A body with RelativeTime 0 has no period and stays at angle 0.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace app {

class OrbitController;

class OrbitBody : public engine::Component {
  public:
    engine::Ref<OrbitController> Controller;
    engine::Ref<engine::Node> OrbitCircle;
    float RelativeSize = 0;
    float RelativeDistance = 0;
    float RelativeTime = 0;

    void Fields(engine::FieldVisitor& v) override;
    void OnTick() override;
};

}  // namespace app
