#pragma once
// Fades the mirror surface out as the scale magnitude passes from ScaleMagnitudeCutoffStart to
// ScaleMagnitudeCutoffEnd and switches its renderer off beyond, which also stops its reflection rendering.
// On the Android platform the whole mirror node is removed at creation: the mirror renders elsewhere only.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace app {

class MirrorReflectionController : public engine::Component {
  public:
    float ScaleMagnitudeCutoffStart = 0;
    float ScaleMagnitudeCutoffEnd = 0;

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTick() override;

  private:
    engine::Ref<engine::MeshRenderer> renderer;
};

}  // namespace app
