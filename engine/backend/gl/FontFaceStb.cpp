#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/backend/gl/FontFace.h"

namespace engine {

namespace {

// The page ships its fonts in the data file under this folder, named after the family without spaces.
constexpr const char* kFontFolder = "/fonts";

}  // namespace

struct FontFace::Library {
    std::vector<unsigned char> file;
    stbtt_fontinfo font{};
    float pixelScale = 1;  // font units to pixels
    float emScale = 1;     // font units to em
    int spreadPixels = 0;
};

std::filesystem::path FontFace::Find(std::string_view family) {
    std::string name(family);
    std::erase(name, ' ');
    const std::filesystem::path file = std::filesystem::path(kFontFolder) / (name + ".ttf");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw std::runtime_error("the label font " + std::string(family) +
                                 " is missing from the page's data (" + file.string() + ")");
    return file;
}

FontFace::FontFace(const std::filesystem::path& file, int emPixels, int spreadPixels)
    : library(std::make_unique<Library>()) {
    std::ifstream in(file, std::ios::binary);
    library->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const unsigned char* data = library->file.data();
    if (library->file.empty() || !stbtt_InitFont(&library->font, data, stbtt_GetFontOffsetForIndex(data, 0)))
        throw std::runtime_error("the font " + file.string() + " cannot be read");
    library->emScale = stbtt_ScaleForMappingEmToPixels(&library->font, 1);
    library->pixelScale = library->emScale * static_cast<float>(emPixels);
    library->spreadPixels = spreadPixels;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&library->font, &ascent, &descent, &lineGap);
    metrics.ascender = static_cast<float>(ascent) * library->emScale;
    metrics.descender = static_cast<float>(descent) * library->emScale;
    metrics.lineHeight = static_cast<float>(ascent - descent + lineGap) * library->emScale;
}

FontFace::~FontFace() = default;

GlyphImage FontFace::Render(char32_t codePoint) {
    GlyphImage image;
    const int index = stbtt_FindGlyphIndex(&library->font, static_cast<int>(codePoint));
    image.index = static_cast<uint32_t>(index);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&library->font, index, &advance, &bearing);
    image.advance = static_cast<float>(advance) * library->emScale;
    // The distance ramp spans the spread on both sides of the outline: 128 on it, one step per
    // 1/128 of the spread.
    const int spread = library->spreadPixels;
    const float stepsPerPixel = 128.0f / static_cast<float>(spread);
    int xOffset = 0, yOffset = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&library->font, library->pixelScale, index, spread, 128,
                                           stepsPerPixel, &image.width, &image.height, &xOffset, &yOffset);
    if (!sdf) return image;
    image.left = xOffset;
    image.top = -yOffset;
    image.rows.assign(sdf, sdf + image.width * image.height);
    stbtt_FreeSDF(sdf, nullptr);
    return image;
}

float FontFace::Kerning(uint32_t leftIndex, uint32_t rightIndex) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&library->font, static_cast<int>(leftIndex),
                                                        static_cast<int>(rightIndex))) *
           library->emScale;
}

}  // namespace engine
