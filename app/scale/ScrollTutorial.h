#pragma once
// The hint that invites the viewer to scroll the scale. It fades in once the narrated journey has handed
// the scale over to the viewer and fades out as soon as the viewer changes the scale; it drifts after the
// viewer's gaze about the vertical axis, two units from its parent's origin.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace app {

class ScrollTutorial : public engine::Component {
  public:
    // Request to show the hint; cleared by the hint itself once the scale leaves one metre.
    static inline bool Show = false;

    void OnCreate() override;
    void OnTick() override;

  private:
    engine::Ref<engine::MeshRenderer> renderer;
    float fadeLerp = 0;
    float currentFrontAngle = 0;
};

}  // namespace app
