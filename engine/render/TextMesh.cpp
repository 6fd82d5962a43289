#include "engine/render/TextMesh.h"

#include "engine/render/RenderLists.h"

namespace engine {

void TextMesh::OnCreate() {
    RenderLists::Current().Made(this);
}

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
    TextChanged();
}

void TextMesh::Foresee(std::string_view later) {
    // Each on a line of its own, so that no tag reads across two texts.
    foreseen.append(later).push_back('\n');
    if (later.size() > text.capacity()) text.reserve(later.size());
    TextChanged();
}

void TextMesh::TextChanged() {
    ++textVersion;
    // A text mesh not made yet has no render lists to tell; it is laid out once made.
    if (allTextsSlot >= 0) ++RenderLists::Current().textChanges;
}

void TextMesh::SetColor(Color value) {
    if (value == color) return;
    color = value;
    ++colorVersion;
    colorChanges.store(colorChanges.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

}  // namespace engine
