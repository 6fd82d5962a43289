#include "engine/render/TextMesh.h"

#include "engine/render/RenderLists.h"

namespace engine {

void TextMesh::OnEnable() {
    RenderLists::Current().Add(this);
}

void TextMesh::OnDisable() {
    RenderLists::Current().Remove(this);
}

void TextMesh::OnDestroy() {
    RenderLists::Current().Retire(*this);
}

void TextMesh::SetText(std::string_view value) {
    if (value == text) return;
    text.assign(value);
    ++textVersion;
}

void TextMesh::SetColor(Color value) {
    if (value == color) return;
    color = value;
    ++colorVersion;
}

}  // namespace engine
