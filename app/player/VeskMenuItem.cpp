#include "app/player/VeskMenuItem.h"

#include <algorithm>
#include <string>

#include "app/player/MenuController.h"
#include "engine/core/ContentError.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"

namespace app {

namespace {
const engine::PropertyId kFade{"_Fade"};
const engine::PropertyId kGlowBoost{"_GlowBoost"};

constexpr float kHighlightRate = 5;  // per second: a highlight rises or falls in 0.2 s
constexpr float kHighlightPush = 0.1f;
constexpr float kGlowReturnRate = 10;
constexpr float kPressFlash = 4;

std::string SceneFileOf(const engine::Node& node) {
    const engine::Scene* scene = node.GetScene();
    return scene ? "scenes/" + scene->Name() + ".json" : std::string("the scene");
}
}  // namespace

void VeskMenuItem::Press() {
    glowLevel = kPressFlash * glowRestLevel;
}

void VeskMenuItem::Fields(engine::FieldVisitor& v) {
    v("Type", Type);
}

void VeskMenuItem::OnCreate() {
    origPos = GetNode().Position();
    renderer = GetComponent<engine::MeshRenderer>();
    // The item glows through its renderer's material, so an item without one cannot be shown.
    if (!renderer || !renderer->SharedMaterial())
        throw engine::ContentError(
            SceneFileOf(GetNode()), "",
            "the menu item \"" + GetNode().Name() + "\" needs a renderer with a material");
    glowRestLevel = glowLevel = renderer->SharedMaterial()->GetFloat(kGlowBoost);
}

void VeskMenuItem::OnTick() {
    const float dt = engine::Time::DeltaTime();
    StepHighlight(dt);

    engine::Material& material = *renderer->SharedMaterial();
    material.SetFloat(kFade, 0.4f + 0.6f * highlightLerp);
    material.SetFloat(kGlowBoost, glowLevel);

    const float glowTarget = MenuController::MenuActive() ? glowRestLevel : 0.0f;
    glowLevel += (glowTarget - glowLevel) * std::min(1.0f, kGlowReturnRate * dt);
    Highlighted = false;
}

void VeskMenuItem::StepHighlight(float dt) {
    // A label is always shown in full and never moves.
    if (Type == ItemType::LABEL_NONINTERACTIVE) {
        highlightLerp = 1;
        return;
    }
    highlightLerp =
        std::clamp(highlightLerp + dt * kHighlightRate * (Highlighted ? 1.0f : -1.0f), 0.0f, 1.0f);
    GetNode().SetPosition(origPos + engine::Vec3(0, 0, -kHighlightPush * highlightLerp));
}

void VeskMenuItem::OnDestroy() {
    engine::Material& material = *renderer->SharedMaterial();
    material.SetFloat(kFade, 1);
    material.SetFloat(kGlowBoost, glowRestLevel);
}

}  // namespace app
