#pragma once
// The authoring record of one object of known size: it sits on the node of an authored model and tells the
// arrangement what to make of it. It has no behaviour; the arrangement copies every field into the scaler
// object it wraps the model in.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace app {

class ScalerObjectInfo : public engine::Component {
  public:
    std::string Name;
    double Scale = 1;  // metres
    float ScaleArrangeRatio = 1;
    bool FixedPositionOnly = false;
    bool StayInFrontPlayer = false;
    float ConstantRadius = 0;
    bool NoHeight = false;
    bool NoHorizontalShift = false;
    float RadiusMod = 1;
    float SpinDirectionRotate = 0;
    float OverrideHeight = -1;

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace app
