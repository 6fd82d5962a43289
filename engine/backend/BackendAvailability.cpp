// The GPU platforms this build carries: offscreen rendering through EGL, and the desktop window.
#include "engine/backend/headless/OffscreenPlatform.h"
#include "engine/backend/sdl_gl/DesktopPlatform.h"
#include "engine/program/Platform.h"

namespace engine {

std::unique_ptr<Platform> MakeOffscreenPlatform() {
    return std::make_unique<OffscreenPlatform>();
}
std::unique_ptr<Platform> MakeDesktopPlatform() {
    return std::make_unique<DesktopPlatform>();
}

}  // namespace engine
