#include "engine/backend/headless/OffscreenPlatform.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Services.h"
#include "engine/core/World.h"

namespace engine {

OffscreenPlatform::~OffscreenPlatform() {
    // GL objects go before the context that owns them.
    renderer.reset();
    frame.reset();
}

bool OffscreenPlatform::Open(const ProgramOptions& options, World& world, std::string& error) {
    if (!context.Open(error)) return false;
    dt = options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f;
    settings.stereo = options.stereo;
    settings.eyeDistance = options.eyeDistance;
    try {
        frame = std::make_unique<GlFrameBuffer>(options.width, options.height, 24);
        renderer = std::make_unique<GlRenderer>(world, GlslDialect::Glsl330);
    } catch (const std::runtime_error& e) {
        error = e.what();
        return false;
    }
    world.Service().headset.SetPlatform(HeadsetPlatform::Headless);
    return true;
}

void OffscreenPlatform::Render(World& world) {
    settings.renderScale = world.Service().headset.RenderScale();
    renderer->RenderFrame(*frame, settings);
}

const std::vector<uint8_t>& OffscreenPlatform::ReadFrame() {
    frame->ReadPixels(pixels);
    return pixels;
}

bool OffscreenPlatform::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    const std::vector<uint8_t>& bottomUp = ReadFrame();
    const auto w = static_cast<size_t>(frame->Width()), h = static_cast<size_t>(frame->Height());
    // PNG rows run from the top; what blending left in alpha is not part of the picture.
    std::vector<uint8_t> image(bottomUp.size());
    for (size_t row = 0; row < h; ++row)
        std::memcpy(&image[row * w * 4], &bottomUp[(h - 1 - row) * w * 4], w * 4);
    for (size_t i = 3; i < image.size(); i += 4)
        image[i] = 255;
    if (!stbi_write_png(file.c_str(), frame->Width(), frame->Height(), 4, image.data(),
                        static_cast<int>(w * 4))) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
