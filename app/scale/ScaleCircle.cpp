#include "app/scale/ScaleCircle.h"

#include <algorithm>
#include <string>

#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerController.h"
#include "app/scale/ScalerObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"
#include "engine/render/TextMesh.h"

namespace app {

namespace {
const engine::PropertyId kColor{"_Color"};
}  // namespace

void ScaleCircle::SetScale(int value) {
    TextMesh->SetText("10<sup>" + std::to_string(value) + "</sup>");
    scale = static_cast<float>(value);
}

void ScaleCircle::Fields(engine::FieldVisitor& v) {
    v("TextSpinner", TextSpinner);
    v("TextMesh", TextMesh);
    v("CircleRenderer", CircleRenderer);
}

void ScaleCircle::OnCreate() {
    scaler = GetNode().GetComponentInParent<ScalerObject>(true);
}

void ScaleCircle::OnLateTick() {
    const float target = ScaleDemoSetup::Current()->PlayerLookAngle();
    // The label of a ring above the current scale follows the gaze more lazily: 0.15 s at or below it, up
    // to 1.5 s from four powers of ten above.
    const float lag = std::clamp(scale - ScalerController::Current()->ScaleMagnitude + 1, 0.5f, 5.0f);
    currentAngle =
        engine::SmoothDampAngle(currentAngle, target, angleSpeed, 0.3f * lag, engine::Time::DeltaTime());
    TextSpinner->SetEulerAngles({0, currentAngle, 0});

    const engine::Color tint = ScalerController::TintColorBright();
    CircleRenderer->Materials().front()->SetColor(kColor, tint);
    TextMesh->SetColor({(tint.r + 1) / 2, (tint.g + 1) / 2, (tint.b + 1) / 2, scaler->LastFade()});
}

}  // namespace app
