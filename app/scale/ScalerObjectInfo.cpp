#include "app/scale/ScalerObjectInfo.h"

namespace app {

void ScalerObjectInfo::Fields(engine::FieldVisitor& v) {
    v("Name", Name);
    v("Scale", Scale);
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
