#pragma once
// The words on a menu item: dimmed while the item rests and at their authored colour while it is
// highlighted, following the item's own highlight, so that the aimed item reads plainly brighter.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {
class TextMesh;
}

namespace app {

class VeskMenuItem;

class MenuItemLabel : public engine::Component {
  public:
    // The share of the authored brightness the words keep while the item rests.
    float RestBrightness = 0.6f;

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnLateTick() override;

  private:
    engine::Ref<engine::TextMesh> text;
    engine::Ref<VeskMenuItem> item;
    engine::Color litColour{1, 1, 1, 1};
};

}  // namespace app
