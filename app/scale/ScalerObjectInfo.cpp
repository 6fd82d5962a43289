#include "app/scale/ScalerObjectInfo.h"

namespace app {

void ScalerObjectInfo::Fields(engine::FieldVisitor& v) {
    v("Name", Name);
    v("Scale", Scale);
    Placement.Fields(v);
    v("MagnitudeCutoffOverride", MagnitudeCutoffOverride);
}

}  // namespace app
