#include "engine/backend/gl/SdfFontAtlas.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {

constexpr int kPadding = 1;  // texels between glyphs, so bilinear reads never bleed into a neighbour

std::u32string CommonCodePoints() {
    std::u32string points;
    for (char32_t c = U' '; c <= U'~'; ++c)
        points += c;
    for (char32_t c = U'\u00A1'; c <= U'\u00FF'; ++c)
        points += c;
    // ħ, α, λ, π, en dash, superscript plus and minus, minus sign, square root.
    points += U"\u0127\u03B1\u03BB\u03C0\u2013\u207A\u207B\u2212\u221A";
    return points;
}

}  // namespace

SdfFontAtlas::SdfFontAtlas(const std::filesystem::path& fontFile)
    : face(fontFile, kEmPixels, kSpreadPixels) {}

const GlyphInfo& SdfFontAtlas::Glyph(char32_t codePoint) {
    const auto it = glyphs.find(codePoint);
    if (it != glyphs.end()) return it->second;
    return glyphs.emplace(codePoint, Rasterise(codePoint)).first->second;
}

bool SdfFontAtlas::RasteriseCommonGlyphs(std::chrono::steady_clock::time_point deadline) {
    static const std::u32string common = CommonCodePoints();
    for (; commonDone < common.size(); ++commonDone) {
        if (Has(common[commonDone])) continue;
        if (std::chrono::steady_clock::now() > deadline) return false;
        Glyph(common[commonDone]);
    }
    return true;
}

float SdfFontAtlas::Kerning(const GlyphInfo& left, const GlyphInfo& right) const {
    return face.Kerning(left.index, right.index);
}

GlyphInfo SdfFontAtlas::Rasterise(char32_t codePoint) {
    const GlyphImage image = face.Render(codePoint);
    GlyphInfo info;
    info.index = image.index;
    info.advance = image.advance;
    const int w = image.width, h = image.height;
    if (image.rows.empty() || w == 0 || h == 0) return info;

    int x = 0, y = 0;
    info.page = Place(w, h, x, y);
    Page& page = pages[static_cast<size_t>(info.page)];
    for (int row = 0; row < h; ++row) {
        // The image's rows run from the top; the page's from the bottom.
        const uint8_t* source = image.rows.data() + static_cast<size_t>(row) * static_cast<size_t>(w);
        uint8_t* target =
            page.pixels.data() + static_cast<size_t>(y + h - 1 - row) * kPageSize + static_cast<size_t>(x);
        std::copy(source, source + w, target);
    }
    ++page.version;

    const float em = kEmPixels, size = kPageSize;
    info.uvMin = Vec2(static_cast<float>(x) / size, static_cast<float>(y) / size);
    info.uvMax = Vec2(static_cast<float>(x + w) / size, static_cast<float>(y + h) / size);
    info.planeMin = Vec2(static_cast<float>(image.left) / em, static_cast<float>(image.top - h) / em);
    info.planeMax = info.planeMin + Vec2(static_cast<float>(w) / em, static_cast<float>(h) / em);
    return info;
}

int SdfFontAtlas::Place(int w, int h, int& x, int& y) {
    // Shelves: glyphs go left to right along a row as high as its tallest; a full page starts a new one.
    if (pages.empty() || shelfX + w + kPadding > kPageSize) {
        shelfX = 0;
        shelfY += shelfHeight + kPadding;
        shelfHeight = 0;
    }
    if (pages.empty() || shelfY + h + kPadding > kPageSize) {
        pages.push_back(Page{std::vector<uint8_t>(static_cast<size_t>(kPageSize) * kPageSize, 0), 0});
        shelfX = shelfY = shelfHeight = 0;
    }
    x = shelfX + kPadding;
    y = shelfY + kPadding;
    shelfX += w + kPadding;
    shelfHeight = std::max(shelfHeight, h);
    return static_cast<int>(pages.size()) - 1;
}

}  // namespace engine
