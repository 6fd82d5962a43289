#include "engine/backend/gl/GlScreenshot.h"

#include <cstring>
#include <vector>

#include "engine/render/PngFile.h"

namespace engine {

bool WritePng(const GlFrameBuffer& frame, const std::filesystem::path& file, std::string& error) {
    std::vector<uint8_t> bottomUp;
    frame.ReadPixels(bottomUp);
    const auto w = static_cast<size_t>(frame.Width()), h = static_cast<size_t>(frame.Height());
    // GL's rows run from the bottom, PNG's from the top; what blending left in alpha is not part of the
    // picture.
    std::vector<uint8_t> image(bottomUp.size());
    for (size_t row = 0; row < h; ++row)
        std::memcpy(&image[row * w * 4], &bottomUp[(h - 1 - row) * w * 4], w * 4);
    for (size_t i = 3; i < image.size(); i += 4)
        image[i] = 255;
    error = WritePngFile(file, frame.Width(), frame.Height(), image.data());
    return error.empty();
}

}  // namespace engine
