#pragma once
// The desktop: a resizable SDL window (F11 toggles full screen) with an OpenGL 3.3 core context and vsync,
// input from SDL, the head steered by the mouse, the headset's platform screens as small panels, and the
// sound card playing the engine's mixer. Closing the window, or confirming the quit question, ends the run.
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "engine/backend/desktop/PlatformScreens.h"
#include "engine/backend/desktop/SdlAudioDevice.h"
#include "engine/backend/desktop/SdlInputMapper.h"
#include "engine/backend/gl/GlFrameBuffer.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/program/Platform.h"

namespace engine {

class DesktopPlatform : public Platform {
  public:
    DesktopPlatform() = default;
    ~DesktopPlatform() override;

    bool Open(const ProgramOptions& options, World& world, std::string& error) override;
    float NextFrameTime() override;
    bool QuitRequested() const override { return quit; }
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

  private:
    bool OpenGl(const ProgramOptions& options, std::string& error);
    bool OpenWindow(const ProgramOptions& options, std::string& error);
    bool StartRenderer(std::string& error);
    void OpenAudio(World& world);
    void Dispatch(const SDL_Event& event);
    bool AnswerScreen(const SDL_Event& event);
    void ToggleFullscreen();
    bool EnterFullscreen();
    bool LeaveFullscreen();
    void Present();

    World* world = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlFrameBuffer> frame;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<SdlInputMapper> input;
    SdlAudioDevice audio;
    PlatformScreens screens;
    FrameSettings settings;
    float fixedDt = 0;
    uint64_t lastCounter = 0;
    bool fullscreen = false;
    bool windowManaged = true;  // a window manager acts on the request to fill the screen
    // The window's place and size before it last went full screen.
    int windowedX = 0, windowedY = 0;
    int windowedWidth = 0, windowedHeight = 0;
    bool quit = false;
};

}  // namespace engine
