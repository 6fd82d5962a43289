#include "app/flow/LogoAnimation.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"

namespace app {

namespace {
const engine::PropertyId kAlphaFade{"_AlphaFade"};
const engine::PropertyId kFresnelFade{"_FresnelFade"};
}  // namespace

void LogoAnimation::Animate() {
    isAnimated = true;
    StartTask(Anim());
}

void LogoAnimation::FadeOut() {
    StartTask(FadeOutAnim());
}

bool LogoAnimation::Visible() const {
    const auto shows = [](const engine::Ref<engine::Node>& node, const engine::Ref<engine::MeshRenderer>& r) {
        return node && node->ActiveInHierarchy() && r && r->Material()->GetFloat(kAlphaFade) > 0;
    };
    return shows(LogoSphere, LogoSphereRenderer) || shows(LogoQuad, LogoGraphicRenderer);
}

void LogoAnimation::Fields(engine::FieldVisitor& v) {
    v.Required("LogoSphereRenderer", LogoSphereRenderer);
    v.Required("LogoGraphicRenderer", LogoGraphicRenderer);
    v.Required("LogoSphere", LogoSphere);
    v.Required("LogoQuad", LogoQuad);
    v.Required("Universe", Universe);
}

void LogoAnimation::OnCreate() {
    logoSphereScale = LogoSphere->LocalScale();
    sphere = LogoSphereRenderer->Material();
    graphic = LogoGraphicRenderer->Material();
    for (engine::PropertyId id : {kAlphaFade, kFresnelFade})
        sphere->SetFloat(id, sphere->GetFloat(id));
    graphic->SetFloat(kAlphaFade, graphic->GetFloat(kAlphaFade));
}

engine::Task LogoAnimation::Anim() {
    DrawRenderers(true);
    LogoSphere->SetActive(true);
    for (float t = 0; t < 1; t += engine::Time::DeltaTime()) {
        sphere->SetFloat(kAlphaFade, t);
        co_await engine::EndOfFrame{};
    }
    sphere->SetFloat(kAlphaFade, 1);

    Universe->SetActive(false);
    LogoQuad->SetActive(true);
    for (float u = 0; u < 1; u += 0.5f * engine::Time::DeltaTime()) {
        sphere->SetFloat(kFresnelFade, u);
        graphic->SetFloat(kAlphaFade, u);
        FlattenSphere(u);
        co_await engine::EndOfFrame{};
    }
    sphere->SetFloat(kFresnelFade, 1);
    graphic->SetFloat(kAlphaFade, 1);
    FlattenSphere(1);
}

engine::Task LogoAnimation::FadeOutAnim() {
    Universe->SetActive(true);
    for (float t = 0; t < 1; t += engine::Time::DeltaTime()) {
        sphere->SetFloat(kAlphaFade, 1 - t);
        graphic->SetFloat(kAlphaFade, 1 - t);
        co_await engine::EndOfFrame{};
    }
    // Whatever the frame times, the logo ends fully transparent.
    sphere->SetFloat(kAlphaFade, 0);
    graphic->SetFloat(kAlphaFade, 0);
    // Fully transparent, the logo's nodes stay active but its renderers rest: drawing it would cost two
    // draws a frame for the rest of the freeform journey and show nothing.
    DrawRenderers(false);
}

void LogoAnimation::DrawRenderers(bool draw) {
    LogoSphereRenderer->SetEnabled(draw);
    LogoGraphicRenderer->SetEnabled(draw);
}

void LogoAnimation::FlattenSphere(float amount) {
    LogoSphere->SetLocalScale({logoSphereScale.x, logoSphereScale.y * (1 - amount), logoSphereScale.z});
}

void LogoAnimation::Hide() {
    StopAllTasks();
    OnDisable();
}

void LogoAnimation::OnDisable() {
    // When the scenes are torn down the other nodes may already be gone; then there is nothing to restore.
    if (Universe) Universe->SetActive(true);
    if (LogoSphere) {
        LogoSphere->SetActive(false);
        LogoSphere->SetLocalScale(logoSphereScale);
    }
    if (LogoQuad) LogoQuad->SetActive(false);
    isAnimated = false;
}

}  // namespace app
