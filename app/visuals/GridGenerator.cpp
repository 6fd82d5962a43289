#include "app/visuals/GridGenerator.h"

#include <cmath>

#include "app/scale/ScaleCircle.h"
#include "app/scale/ScalerObject.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace app {

void GridGenerator::Fields(engine::FieldVisitor& v) {
    v("GridBase", GridBase);
    v("CircleBase", CircleBase);
    v("minScale", minScale);
    v("maxScale", maxScale);
    v("GridHeight", GridHeight);
    v("OverrideFadeMagnitude", OverrideFadeMagnitude);
}

// A missing template or a circle without its ScaleCircle is an authoring error: generation stops there.
void GridGenerator::OnCreate() {
    for (int32_t p = minScale; p <= maxScale; ++p) {
        if (!GridBase || !CircleBase) return;
        CloneForPower(*GridBase, p);
        ScalerObject& circle = CloneForPower(*CircleBase, p);
        auto* label = circle.GetNode().GetComponentInChildren<ScaleCircle>();
        if (!label) return;
        label->SetScale(p);
    }
}

ScalerObject& GridGenerator::CloneForPower(const ScalerObject& base, int32_t power) {
    engine::Node& copy = GetWorld().Instantiate(base.GetNode(), base.GetNode().Parent());
    // The templates wait inactive in the scene, so that they are not shown themselves.
    copy.SetActive(true);
    auto& so = *copy.GetComponent<ScalerObject>();
    so.NoInfo = true;
    so.Placement.FixedPositionOnly = true;
    so.MagnitudeCutoffOverride = OverrideFadeMagnitude;
    so.FixedPosition = {0, GridHeight, 0};
    so.Scale(static_cast<double>(std::pow(10.0f, static_cast<float>(power))));
    return so;
}

}  // namespace app
