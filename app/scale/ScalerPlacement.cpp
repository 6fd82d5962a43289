#include "app/scale/ScalerPlacement.h"

namespace app {

void ScalerPlacement::Fields(engine::FieldVisitor& v) {
    v("ScaleArrangeRatio", ScaleArrangeRatio);
    v("FixedPositionOnly", FixedPositionOnly);
    v("StayInFrontPlayer", StayInFrontPlayer);
    v("ConstantRadius", ConstantRadius);
    v("NoHeight", NoHeight);
    v("NoHorizontalShift", NoHorizontalShift);
    v("RadiusMod", RadiusMod);
    v("SpinDirectionRotate", SpinDirectionRotate);
    v("OverrideHeight", OverrideHeight);
}

}  // namespace app
