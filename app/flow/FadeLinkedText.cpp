#include "app/flow/FadeLinkedText.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace app {

void FadeLinkedText::Fields(engine::FieldVisitor& v) {
    v("Renderer", Renderer);
    v("Parameter", Parameter);
}

void FadeLinkedText::OnCreate() {
    text = GetComponent<engine::TextMesh>();
    if (!text || !Renderer)
        throw std::runtime_error("FadeLinkedText on \"" + GetNode().Name() +
                                 "\" needs a TextMesh beside it and a Renderer to follow");
    parameter = engine::PropertyId(Parameter);
}

void FadeLinkedText::OnLateTick() {
    // The renderer's own copy is the one its animation writes; reading it makes it if nothing has yet.
    const float alpha = std::clamp(Renderer->Material()->GetFloat(parameter), 0.0f, 1.0f);
    engine::Color colour = text->GetColor();
    if (colour.a == alpha) return;
    colour.a = alpha;
    text->SetColor(colour);
}

}  // namespace app
