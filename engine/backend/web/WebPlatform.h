#pragma once
// The page: a WebGL2 canvas filling the browser window, touch, mouse and keys from the page's events, the
// phone's orientation sensor as the head, the browser's back as the back button, and Web Audio playing the
// engine's mixer. Side by side stereo for a phone in a head mount, with the viewer's lens preset, and an
// immersive WebXR session where the browser offers one. Each frame ends by waiting for the browser's next
// animation frame, so the program's own frame loop runs unchanged.
#include <emscripten/html5.h>

#include <memory>

#include "engine/backend/gl/GlFrameBuffer.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/web/WebAudio.h"
#include "engine/backend/web/WebInput.h"
#include "engine/backend/web/WebXr.h"
#include "engine/program/Platform.h"

namespace engine {

class WebPlatform : public Platform {
  public:
    WebPlatform() = default;
    ~WebPlatform() override;

    bool Open(const ProgramOptions& options, World& world, std::string& error) override;
    float NextFrameTime() override;
    bool QuitRequested() const override { return false; }
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) override;
    void PollInput(World& world) override;
    void Render(World& world) override;
    // The first frame is also drawn once ahead, unseen as the program starts: the driver builds its
    // pipelines for the clears, copies and draws of each kind then rather than in the first frame shown.
    void PrepareFirstFrame(World& world_) override {
        renderer->PrepareAll();
        Render(world_);
        glFinish();
    }
    void EndFrame(World& world) override;

  private:
    void Present();

    World* world = nullptr;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<GlFrameBuffer> frame;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<WebInput> input;
    WebAudio audio;
    WebXr xr;
    FrameSettings settings;
    float fixedDt = 0;
    double lastFrameMs = 0;
};

}  // namespace engine
