#pragma once
// The authoring record of one object of known size: it sits on the node of an authored model and tells the
// arrangement what to make of it. It has no behaviour; the arrangement copies its name, size and placement
// into the scaler object it wraps the model in.
#include <optional>
#include <string>

#include "app/scale/ScalerPlacement.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace app {

class ScalerObjectInfo : public engine::Component {
  public:
    std::string Name;
    double Scale = 1;    // metres
    int SizeDigits = 0;  // significant digits of the authored size; 0: not limited
    ScalerPlacement Placement;
    // How many orders of magnitude from its own scale the object stays in view, where the scale
    // controller's cut-off would show it too far.
    std::optional<float> MagnitudeCutoffOverride;

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace app
