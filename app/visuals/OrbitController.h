#pragma once
// The centre of a small orbiting system and its shared reference values: the bodies that name it as their
// controller circle round its node, sized and spaced from these three numbers.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace app {

class OrbitController : public engine::Component {
  public:
    float SizeRef = 0.1f;  // scale of a body of relative size 1
    float OrbitRef = 1;    // orbit radius of a body of relative distance 1
    float TimeRef = 1;     // radians per second of a body of relative time 1

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace app
