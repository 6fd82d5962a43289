#include "app/player/MenuItemLabel.h"

#include <stdexcept>

#include "app/player/VeskMenuItem.h"
#include "engine/core/Node.h"
#include "engine/render/TextMesh.h"

namespace app {

void MenuItemLabel::Fields(engine::FieldVisitor& v) {
    v("RestBrightness", RestBrightness);
}

void MenuItemLabel::OnCreate() {
    text = GetComponent<engine::TextMesh>();
    engine::Node* parent = GetNode().Parent();
    item = parent ? parent->GetComponent<VeskMenuItem>() : nullptr;
    if (!text || !item)
        throw std::runtime_error("MenuItemLabel on \"" + GetNode().Name() +
                                 "\" needs a TextMesh beside it and a VeskMenuItem on its parent");
    litColour = text->GetColor();
}

void MenuItemLabel::OnLateTick() {
    const float brightness = RestBrightness + (1 - RestBrightness) * item->HighlightLevel();
    const engine::Color colour{litColour.r * brightness, litColour.g * brightness, litColour.b * brightness,
                               litColour.a};
    const engine::Color now = text->GetColor();
    if (now.r == colour.r && now.g == colour.g && now.b == colour.b) return;
    text->SetColor(colour);
}

}  // namespace app
