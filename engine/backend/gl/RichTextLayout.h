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

// The working lists of a layout, kept by the caller and reused: once they have held the longest text laid
// out with them, laying text out allocates nothing.
struct RichTextScratch {
    enum class Kind { Size, Sup };
    struct Span {
        Kind kind;
        float points;
        float raise;  // world units above the baseline
    };
    struct PlacedGlyph {
        const GlyphInfo* glyph;
        float scale;  // world units per em
        float x, raise;
    };
    struct Line {
        size_t first = 0, end = 0;  // into the placed glyphs
        float width = 0;
        float scale = 0;  // the largest on the line
    };
    std::vector<Span> spans;
    std::vector<PlacedGlyph> placed;
    std::vector<Line> lines;

    // Room for any text of up to `bytes` bytes: no more glyphs, lines or open tags than bytes.
    void Reserve(size_t bytes);
};

struct TextStyle {
    float fontSize = 0.1f;
    TextAlignment alignment = TextAlignment::Center;
    float lineSpacing = 1;
};

// Replaces `out` with the layout of `text` (UTF-8; bad bytes read as U+FFFD), working in `scratch`. Neither
// allocates when it already has room for the text (see RichTextScratch::Reserve; a layout needs a quad for
// at most every byte).
void LayOutRichText(std::string_view text, const TextStyle& style, SdfFontAtlas& atlas, TextLayout& out,
                    RichTextScratch& scratch);

}  // namespace engine

namespace engine {

// Puts the glyphs `text` draws into the atlas, one by one, until `deadline`; answers whether all are there.
bool RasteriseGlyphs(std::string_view text, SdfFontAtlas& atlas,
                     std::chrono::steady_clock::time_point deadline);

}  // namespace engine
