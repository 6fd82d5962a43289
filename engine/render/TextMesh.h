#pragma once
// A text label in the 3D scene: rich text with the tags <size=N> (absolute, or relative with a sign:
// <size=-4>) and <sup>, line breaks, centred lines. `fontSize` is the em height in world units at size
// 36 points, the size unmarked text has; the colour's alpha fades the whole label.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Types.h"

namespace engine {

enum class TextAlignment { Center, Left, Right };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::string_view names[] = {"Center", "Left", "Right"};
    static constexpr bool present = true;
};

class TextMesh : public Component {
  public:
    void Fields(FieldVisitor& v) override {
        v("text", text);
        v("color", color);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("lineSpacing", lineSpacing);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const std::string& Text() const { return text; }
    // Copied into the text's own storage, which is kept: a text no longer than any set before, or than
    // any foreseen, allocates nothing.
    void SetText(std::string_view value);
    // A text the mesh will be given later: room is kept for it, and a backend makes its glyphs ahead, so
    // that setting it then allocates nothing and rasterises nothing.
    void Foresee(std::string_view later);
    // Every text foreseen so far, one after another.
    const std::string& ForeseenText() const { return foreseen; }
    Color GetColor() const { return color; }
    void SetColor(Color value);

    float fontSize = 0.1f;
    TextAlignment alignment = TextAlignment::Center;
    float lineSpacing = 1.0f;

    // Bumped when the text or the room kept for it changes (the layout must be made again, with room for
    // as much), and when the colour changes.
    uint64_t TextVersion() const { return textVersion; }
    uint64_t ColorVersion() const { return colorVersion; }
    // Grows whenever any label's colour changes, in any world: what is read of many labels' colours can be
    // kept for as long as it stays the same.
    static uint64_t ColorChanges() { return colorChanges.load(std::memory_order_relaxed); }

  private:
    void TextChanged();

    std::string text;
    std::string foreseen;
    Color color{1, 1, 1, 1};
    uint64_t textVersion = 1;
    uint64_t colorVersion = 1;
    // Bumped without a locked instruction, as a node's placement count is: a label of a scene still loading
    // may be coloured on the loader's thread.
    static inline std::atomic<uint64_t> colorChanges{0};
    friend class RenderLists;
    int32_t renderListSlot = -1;  // place in the render lists while listed
    int32_t allTextsSlot = -1;    // place among all text meshes from creation to destruction
};

}  // namespace engine
