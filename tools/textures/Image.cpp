#include "Image.h"

#include <stb/stb_image_write.h>

#include <stdexcept>

namespace textures {

Rgba Sample(const Ramp& ramp, float t) {
    if (ramp.empty()) return {};
    if (t <= ramp.front().first) return ramp.front().second;
    for (size_t i = 1; i < ramp.size(); ++i) {
        if (t <= ramp[i].first) {
            const auto& [t0, c0] = ramp[i - 1];
            const auto& [t1, c1] = ramp[i];
            return Mix(c0, c1, t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f);
        }
    }
    return ramp.back().second;
}

void Image::WritePng(const std::filesystem::path& file) const {
    std::vector<uint8_t> bytes(pixels.size() * 4);
    auto byte = [](float c) { return static_cast<uint8_t>(std::lround(Clamp01(c) * 255.0f)); };
    for (size_t i = 0; i < pixels.size(); ++i) {
        bytes[i * 4 + 0] = byte(pixels[i].r);
        bytes[i * 4 + 1] = byte(pixels[i].g);
        bytes[i * 4 + 2] = byte(pixels[i].b);
        bytes[i * 4 + 3] = byte(pixels[i].a);
    }
    if (!stbi_write_png(file.c_str(), w, h, 4, bytes.data(), w * 4))
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace textures
