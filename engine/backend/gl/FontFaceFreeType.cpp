#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <stdexcept>
#include <string>

#include "engine/backend/gl/FontFace.h"

namespace engine {

namespace {

std::string FamilyOf(FcPattern* pattern) {
    FcChar8* family = nullptr;
    return FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch
               ? reinterpret_cast<char*>(family)
               : "";
}

}  // namespace

struct FontFace::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int emPixels = 0;
    float unitsPerEm = 1;
    ~Library() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::filesystem::path FontFace::Find(std::string_view family) {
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

FontFace::FontFace(const std::filesystem::path& file, int emPixels, int spreadPixels)
    : library(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library->library)) throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(library->library, file.c_str(), 0, &library->face))
        throw std::runtime_error("FreeType cannot read the font " + file.string());
    FT_Int spread = spreadPixels;
    FT_Property_Set(library->library, "sdf", "spread", &spread);
    FT_Set_Pixel_Sizes(library->face, 0, static_cast<FT_UInt>(emPixels));
    library->emPixels = emPixels;
    const FT_Face face = library->face;
    library->unitsPerEm = static_cast<float>(face->units_per_EM);
    metrics.ascender = static_cast<float>(face->ascender) / library->unitsPerEm;
    metrics.descender = static_cast<float>(face->descender) / library->unitsPerEm;
    metrics.lineHeight = static_cast<float>(face->height) / library->unitsPerEm;
}

FontFace::~FontFace() = default;

GlyphImage FontFace::Render(char32_t codePoint) {
    GlyphImage image;
    const FT_Face face = library->face;
    image.index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, image.index, FT_LOAD_NO_HINTING)) return image;
    const FT_GlyphSlot slot = face->glyph;
    image.advance =
        static_cast<float>(slot->linearHoriAdvance) / 65536.0f / static_cast<float>(library->emPixels);
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return image;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF)) return image;
    const FT_Bitmap& bitmap = slot->bitmap;
    image.width = static_cast<int>(bitmap.width);
    image.height = static_cast<int>(bitmap.rows);
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    image.rows.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    for (int row = 0; row < image.height; ++row) {
        const uint8_t* source = bitmap.buffer + row * bitmap.pitch;
        std::copy(source, source + image.width, image.rows.begin() + row * image.width);
    }
    return image;
}

float FontFace::Kerning(uint32_t leftIndex, uint32_t rightIndex) const {
    const FT_Face face = library->face;
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector delta{0, 0};
    FT_Get_Kerning(face, leftIndex, rightIndex, FT_KERNING_UNSCALED, &delta);
    return static_cast<float>(delta.x) / library->unitsPerEm;
}

}  // namespace engine
