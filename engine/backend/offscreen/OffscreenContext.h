#pragma once
// An OpenGL 3.3 core context without any window: EGL on Mesa's surfaceless platform, which renders with
// llvmpipe on machines without a GPU. Made current on the calling thread while it lives.
#include <string>

namespace engine {

class OffscreenContext {
  public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // False with one line saying what is missing and what to do.
    bool Open(std::string& error);

  private:
    void* display = nullptr;
    void* context = nullptr;
};

}  // namespace engine
