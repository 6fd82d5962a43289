#include "engine/render/PngFile.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

namespace engine {

namespace {

void Append(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

std::string ErrnoText() {
    return std::generic_category().message(errno);
}

}  // namespace

std::string WritePngFile(const std::filesystem::path& file, int width, int height, const uint8_t* rgba) {
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba, width * 4))
        return "cannot encode " + file.string();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return "cannot write " + file.string() + ": " + ErrnoText();
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
    std::string reason = written ? std::string() : ErrnoText();
    if (std::fclose(out) != 0 && reason.empty()) reason = ErrnoText();
    if (reason.empty()) return "";
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return "cannot write " + file.string() + ": " + reason;
}

}  // namespace engine
