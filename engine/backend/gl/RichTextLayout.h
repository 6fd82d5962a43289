#pragma once
// Lays rich text out as glyph quads in the label's own plane (x right, y up, in world units before the
// node's transform), the block centred on the origin. Tags: <size=N> sets the size in points, <size=+N> and
// <size=-N> change it; <sup> raises the text and makes it smaller; each closes with </size>, </sup>. A tag
// that is not one of these reads as plain text. Unmarked text is 36 points, one `fontSize` per em.
#include <chrono>
#include <string_view>
#include <vector>

#include "engine/backend/gl/SdfFontAtlas.h"
#include "engine/render/TextMesh.h"

namespace engine {

struct GlyphQuad {
    Vec2 min, max;
    Vec2 uvMin, uvMax;
    int page;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    Vec2 min{0}, max{0};  // around every quad
};

struct TextStyle {
    float fontSize = 0.1f;
    TextAlignment alignment = TextAlignment::Center;
    float lineSpacing = 1;
};

// Replaces `out` with the layout of `text` (UTF-8; bad bytes read as U+FFFD).
void LayOutRichText(std::string_view text, const TextStyle& style, SdfFontAtlas& atlas, TextLayout& out);

}  // namespace engine

namespace engine {

// Puts the glyphs `text` draws into the atlas, one by one, until `deadline`; answers whether all are there.
bool RasteriseGlyphs(std::string_view text, SdfFontAtlas& atlas,
                     std::chrono::steady_clock::time_point deadline);

}  // namespace engine
