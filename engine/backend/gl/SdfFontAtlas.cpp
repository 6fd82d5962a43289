#include "engine/backend/gl/SdfFontAtlas.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr int kPadding = 1;  // texels between glyphs, so bilinear reads never bleed into a neighbour

std::string FamilyOf(FcPattern* pattern) {
    FcChar8* family = nullptr;
    return FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch
               ? reinterpret_cast<char*>(family)
               : "";
}

}  // namespace

std::filesystem::path SdfFontAtlas::FindFont(std::string_view family) {
    const std::string name(family);
    const std::string install =
        "the label font " + name + " is not installed; install it (Debian: fonts-dejavu-core)";
    if (!FcInit()) throw std::runtime_error("fontconfig cannot start, so " + install);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) throw std::runtime_error(install);
    FcChar8* file = nullptr;
    const bool found =
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && FamilyOf(match) == name;
    const std::filesystem::path path = found ? reinterpret_cast<char*>(file) : "";
    FcPatternDestroy(match);
    if (!found) throw std::runtime_error(install);
    return path;
}

SdfFontAtlas::SdfFontAtlas(const std::filesystem::path& fontFile) {
    if (FT_Init_FreeType(&library)) throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(library, fontFile.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        throw std::runtime_error("FreeType cannot read the font " + fontFile.string());
    }
    FT_Int spread = kSpreadPixels;
    FT_Property_Set(library, "sdf", "spread", &spread);
    FT_Set_Pixel_Sizes(face, 0, kEmPixels);
    unitsPerEm = static_cast<float>(face->units_per_EM);
    metrics.ascender = static_cast<float>(face->ascender) / unitsPerEm;
    metrics.descender = static_cast<float>(face->descender) / unitsPerEm;
    metrics.lineHeight = static_cast<float>(face->height) / unitsPerEm;
}

SdfFontAtlas::~SdfFontAtlas() {
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

const GlyphInfo& SdfFontAtlas::Glyph(char32_t codePoint) {
    const auto it = glyphs.find(codePoint);
    if (it != glyphs.end()) return it->second;
    return glyphs.emplace(codePoint, Rasterise(codePoint)).first->second;
}

float SdfFontAtlas::Kerning(const GlyphInfo& left, const GlyphInfo& right) const {
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector delta{0, 0};
    FT_Get_Kerning(face, left.index, right.index, FT_KERNING_UNSCALED, &delta);
    return static_cast<float>(delta.x) / unitsPerEm;
}

GlyphInfo SdfFontAtlas::Rasterise(char32_t codePoint) {
    GlyphInfo info;
    info.index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, info.index, FT_LOAD_NO_HINTING)) return info;
    const FT_GlyphSlot slot = face->glyph;
    info.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f / kEmPixels;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return info;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF)) return info;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    if (w == 0 || h == 0) return info;

    int x = 0, y = 0;
    info.page = Place(w, h, x, y);
    Page& page = pages[static_cast<size_t>(info.page)];
    for (int row = 0; row < h; ++row) {
        // FreeType's rows run from the top; the page's from the bottom.
        const uint8_t* source = bitmap.buffer + row * bitmap.pitch;
        uint8_t* target =
            page.pixels.data() + static_cast<size_t>(y + h - 1 - row) * kPageSize + static_cast<size_t>(x);
        std::copy(source, source + w, target);
    }
    ++page.version;

    const float em = kEmPixels, size = kPageSize;
    info.uvMin = Vec2(static_cast<float>(x) / size, static_cast<float>(y) / size);
    info.uvMax = Vec2(static_cast<float>(x + w) / size, static_cast<float>(y + h) / size);
    info.planeMin =
        Vec2(static_cast<float>(slot->bitmap_left) / em, static_cast<float>(slot->bitmap_top - h) / em);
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
