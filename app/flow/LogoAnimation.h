#pragma once
// The closing logo of the narrated journey: a sphere fades in in front of the universe, the universe goes
// away behind it, and the sphere flattens into the logo graphic. Faded out again when freeform mode begins.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Types.h"

namespace engine {
class Material;
class MeshRenderer;
class Node;
}  // namespace engine

namespace app {

class LogoAnimation : public engine::Component {
  public:
    engine::Ref<engine::MeshRenderer> LogoSphereRenderer;
    engine::Ref<engine::MeshRenderer> LogoGraphicRenderer;
    engine::Ref<engine::Node> LogoSphere;
    engine::Ref<engine::Node> LogoQuad;
    engine::Ref<engine::Node> Universe;

    // True from Animate() until the component is disabled.
    bool IsAnimated() const { return isAnimated; }
    // The sphere or the graphic is shown and not fully transparent.
    bool Visible() const;
    // Plays the logo once per call; callers test IsAnimated first.
    void Animate();
    void FadeOut();
    // Ends any running animation and puts the logo away and the universe back, as disabling would.
    void Hide();

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    // Puts the logo away and the universe back.
    void OnDisable() override;

  private:
    engine::Task Anim();
    engine::Task FadeOutAnim();
    void FlattenSphere(float amount);
    void DrawRenderers(bool draw);

    engine::Vec3 logoSphereScale{1, 1, 1};
    // The renderers' own copies with their fade slots, made at creation so the animation allocates nothing.
    std::shared_ptr<engine::Material> sphere;
    std::shared_ptr<engine::Material> graphic;
    bool isAnimated = false;
};

}  // namespace app
