#pragma once
// One font file, turned into signed-distance glyph images: by FreeType on the desktop, by stb_truetype on
// the page, where FreeType is not at hand. Both give 0.5 on the outline, more inside, `spreadPixels` of
// distance across the ramp, and the glyph box the same size and place.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

struct FontMetrics {
    float ascender = 0;    // em, above the baseline
    float descender = 0;   // em, below the baseline (negative)
    float lineHeight = 0;  // em, baseline to baseline
};

struct GlyphImage {
    uint32_t index = 0;  // the font's glyph index
    float advance = 0;   // em
    int width = 0, height = 0;
    int left = 0, top = 0;      // pixels from the pen to the image's left edge and up to its top row
    std::vector<uint8_t> rows;  // width × height distances, the top row first; empty: nothing to draw
};

class FontFace {
  public:
    // The font file of `family`. Throws std::runtime_error saying what to install when there is none.
    static std::filesystem::path Find(std::string_view family);

    // Throws std::runtime_error when the file cannot be read as a font.
    FontFace(const std::filesystem::path& file, int emPixels, int spreadPixels);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontMetrics& Metrics() const { return metrics; }
    GlyphImage Render(char32_t codePoint);
    // The kerning between two glyphs, in em (negative pulls them together).
    float Kerning(uint32_t leftIndex, uint32_t rightIndex) const;

  private:
    struct Library;
    std::unique_ptr<Library> library;
    FontMetrics metrics;
};

}  // namespace engine
