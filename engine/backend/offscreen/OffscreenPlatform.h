#pragma once
// Renders the world's frames offscreen (EGL surfaceless, llvmpipe where there is no GPU) into a framebuffer
// of --size WxH, on a fixed frame time; screenshots read that framebuffer back.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/gl/GlFrameBuffer.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/offscreen/OffscreenContext.h"
#include "engine/program/Platform.h"

namespace engine {

class OffscreenPlatform : public Platform {
  public:
    OffscreenPlatform() = default;
    ~OffscreenPlatform() override;

    bool Open(const ProgramOptions& options, World& world, std::string& error) override;
    float NextFrameTime() override { return dt; }
    bool QuitRequested() const override { return false; }
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) override;
    void Render(World& world) override;
    // The first frame is also drawn once ahead, unseen as the program starts: the driver builds its
    // pipelines for the clears, copies and draws of each kind then rather than in the first frame shown.
    void PrepareFirstFrame(World& world) override {
        renderer->PrepareAll();
        Render(world);
        glFinish();
    }

    // The last frame's pixels, four bytes each, rows from the bottom.
    const std::vector<uint8_t>& ReadFrame();
    int Width() const { return frame->Width(); }
    int Height() const { return frame->Height(); }

  private:
    OffscreenContext context;
    std::unique_ptr<GlFrameBuffer> frame;
    std::unique_ptr<GlRenderer> renderer;
    FrameSettings settings;
    std::vector<uint8_t> pixels;
    float dt = 1.0f / 60.0f;
};

}  // namespace engine
