// The GPU platforms this build carries: each is its own library, left out when the build is configured
// without it (TENFOLD_DESKTOP=OFF, TENFOLD_OFFSCREEN=OFF). The page's build has the browser window in the
// desktop's place and no offscreen rendering.
#include "engine/program/Platform.h"

#if TENFOLD_HAS_OFFSCREEN
#include "engine/backend/offscreen/OffscreenPlatform.h"
#endif
#if TENFOLD_HAS_DESKTOP
#include "engine/backend/desktop/DesktopPlatform.h"
#endif
#if TENFOLD_HAS_WEB
#include "engine/backend/web/WebPlatform.h"
#endif

namespace engine {

std::unique_ptr<Platform> MakeOffscreenPlatform() {
#if TENFOLD_HAS_OFFSCREEN
    return std::make_unique<OffscreenPlatform>();
#else
    return nullptr;
#endif
}

std::unique_ptr<Platform> MakeDesktopPlatform() {
#if TENFOLD_HAS_DESKTOP
    return std::make_unique<DesktopPlatform>();
#elif TENFOLD_HAS_WEB
    return std::make_unique<WebPlatform>();
#else
    return nullptr;
#endif
}

}  // namespace engine
