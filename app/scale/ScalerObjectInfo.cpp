#include "app/scale/ScalerObjectInfo.h"

namespace app {

void ScalerObjectInfo::Fields(engine::FieldVisitor& v) {
    v("Name", Name);
    v("Scale", Scale);
    v("SizeDigits", SizeDigits);
    Placement.Fields(v);
    v("MagnitudeCutoffOverride", MagnitudeCutoffOverride);
}

}  // namespace app
