#pragma once
// A label that fades with a material: every frame the text on this node takes the value of one float
// parameter of a renderer's own material as its alpha. The closing logo's words fade in and out with the
// logo graphic that way, whatever drives the graphic.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/render/PropertyId.h"

namespace engine {
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace app {

class FadeLinkedText : public engine::Component {
  public:
    engine::Ref<engine::MeshRenderer> Renderer;
    std::string Parameter = "_AlphaFade";

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnLateTick() override;

  private:
    engine::Ref<engine::TextMesh> text;
    engine::PropertyId parameter;
};

}  // namespace app
