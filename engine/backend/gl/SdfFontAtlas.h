#pragma once
// Glyphs of one font rendered as signed-distance fields into pages of a shared atlas, on first use. A
// distance field stays sharp at any size a label is drawn at, so one atlas serves every label. Page rows run
// from the bottom, as GL reads them; 0.5 is the outline, more is inside.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/FontFace.h"
#include "engine/core/Types.h"

namespace engine {

struct GlyphInfo {
    int page = -1;  // -1: nothing to draw (a space)
    Vec2 uvMin{0}, uvMax{0};
    // The quad around the glyph in em units, from the pen on the baseline.
    Vec2 planeMin{0}, planeMax{0};
    float advance = 0;   // em
    uint32_t index = 0;  // the font's glyph index
};

class SdfFontAtlas {
  public:
    static constexpr int kPageSize = 1024;
    static constexpr int kEmPixels = 48;
    static constexpr int kSpreadPixels = 6;

    struct Page {
        std::vector<uint8_t> pixels;  // kPageSize × kPageSize distances
        uint64_t version = 0;         // bumped whenever a glyph is added
    };

    // Throws std::runtime_error when the file cannot be read as a font.
    explicit SdfFontAtlas(const std::filesystem::path& fontFile);
    SdfFontAtlas(const SdfFontAtlas&) = delete;
    SdfFontAtlas& operator=(const SdfFontAtlas&) = delete;

    const GlyphInfo& Glyph(char32_t codePoint);
    bool Has(char32_t codePoint) const { return glyphs.contains(codePoint); }
    // Rasterises, one by one until `deadline`, the glyphs labels are mostly made of: printable ASCII and
    // Latin-1 (µ, ×, °, ², Å) and the few Greek letters, dashes and signs of units and names. Goes on where
    // it stopped at the next call; answers whether all are in.
    bool RasteriseCommonGlyphs(std::chrono::steady_clock::time_point deadline);
    // The kerning between two glyphs, in em (negative pulls them together).
    float Kerning(const GlyphInfo& left, const GlyphInfo& right) const;
    const FontMetrics& Metrics() const { return face.Metrics(); }
    const std::vector<Page>& Pages() const { return pages; }

  private:
    GlyphInfo Rasterise(char32_t codePoint);
    // Finds room for a w × h block; returns the page and the block's lower-left corner.
    int Place(int w, int h, int& x, int& y);

    FontFace face;
    std::unordered_map<char32_t, GlyphInfo> glyphs;
    std::vector<Page> pages;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    size_t commonDone = 0;  // of the common glyphs, how many are in
};

}  // namespace engine
