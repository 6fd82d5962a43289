#pragma once
// A platform runs the world's frames on some device: the desktop window (SDL2 + OpenGL), offscreen
// rendering (EGL surfaceless), or no GPU at all. The program picks one from its options.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/program/ProgramOptions.h"

namespace engine {

class Platform : public FrameDriver {
  public:
    // Opens the device; on failure returns false with one line saying what is missing and what to do.
    virtual bool Open(const ProgramOptions& options, World& world, std::string& error) = 0;
    // The length of the next frame: the fixed frame time when one is set, else the time the last one took.
    virtual float NextFrameTime() = 0;
    // The viewer closed the window or confirmed quitting.
    virtual bool QuitRequested() const = 0;
    // Writes the last drawn frame as a PNG; false when this platform draws nothing.
    virtual bool SaveScreenshot(const std::filesystem::path& file, std::string& error) = 0;
    // Before the first frame: makes what the world's first scene will draw (GPU copies, label layouts), so
    // that the first frame shows it without doing that work while it is on screen.
    virtual void PrepareFirstFrame(World& world) { (void)world; }
};

// Headless without a GPU: no drawing, audio on game time. Always available.
std::unique_ptr<Platform> MakeNoGpuPlatform();
// Offscreen rendering through EGL; nullptr when the build left it out (TENFOLD_OFFSCREEN=OFF).
std::unique_ptr<Platform> MakeOffscreenPlatform();
// The desktop window; nullptr when the build left it out (TENFOLD_DESKTOP=OFF).
std::unique_ptr<Platform> MakeDesktopPlatform();

}  // namespace engine
