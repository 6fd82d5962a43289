#include "app/scale/ScrollTutorial.h"

#include <algorithm>
#include <cmath>

#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerController.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"

namespace app {

namespace {
const engine::PropertyId kGlowBoost{"_GlowBoost"};
constexpr float kDistance = 2;
}  // namespace

void ScrollTutorial::OnCreate() {
    renderer = GetComponent<engine::MeshRenderer>();
}

void ScrollTutorial::OnTick() {
    const float dt = engine::Time::DeltaTime();
    // Any change of the scale away from one metre hides the hint until it is asked for again.
    if (!engine::Approximately(ScalerController::Current()->Scale(), 1)) Show = false;
    fadeLerp = std::clamp(fadeLerp + dt * (Show ? 1.0f : -1.0f), 0.0f, 1.0f);
    renderer->SetEnabled(fadeLerp > 0);
    renderer->Materials().front()->SetFloat(kGlowBoost, fadeLerp);

    // Turns at 0.01·Δ² degrees per second: quick towards a gaze far away, hardly at all for small moves.
    const float target = ScaleDemoSetup::Current()->PlayerLookAngle();
    const float gap = engine::DeltaAngle(currentFrontAngle, target);
    currentFrontAngle += gap * std::clamp(dt * std::abs(gap) * 0.01f, 0.0f, 1.0f);
    const float heading = glm::radians(currentFrontAngle);
    GetNode().SetLocalPosition({kDistance * std::sin(heading), 0, kDistance * std::cos(heading)});
}

}  // namespace app
