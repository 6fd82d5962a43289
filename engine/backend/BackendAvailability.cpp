// This build carries no GPU backend: the program says so and offers the no-GPU mode.
#include "engine/program/Platform.h"

namespace engine {

std::unique_ptr<Platform> MakeOffscreenPlatform() {
    return nullptr;
}
std::unique_ptr<Platform> MakeDesktopPlatform() {
    return nullptr;
}

}  // namespace engine
