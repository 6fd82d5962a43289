#include "app/visuals/MirrorReflectionController.h"

#include <cmath>

#include "app/scale/ScalerController.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/headset/Headset.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"

namespace app {

namespace {
const engine::PropertyId kFade{"_Fade"};
constexpr float kFullStrength = 0.3f;
}  // namespace

void MirrorReflectionController::Fields(engine::FieldVisitor& v) {
    v("ScaleMagnitudeCutoffStart", ScaleMagnitudeCutoffStart);
    v("ScaleMagnitudeCutoffEnd", ScaleMagnitudeCutoffEnd);
}

void MirrorReflectionController::OnCreate() {
    renderer = GetNode().GetComponent<engine::MeshRenderer>();
    if (engine::Headset::Platform() != engine::HeadsetPlatform::Android) return;
    // Gone at once: neither the mirror nor this fade runs for even a frame before the node is destroyed.
    GetNode().SetActive(false);
    GetWorld().Destroy(GetNode());
}

void MirrorReflectionController::OnTick() {
    const float f = engine::InverseLerp(ScaleMagnitudeCutoffStart, ScaleMagnitudeCutoffEnd,
                                        ScalerController::Current()->ScaleMagnitude);
    renderer->Materials().front()->SetFloat(kFade, engine::Lerp(kFullStrength, 0, f));
    renderer->SetEnabled(std::abs(f - 1) >= 1e-6f);
}

}  // namespace app
