#pragma once
// A framebuffer with an RGBA8 colour texture (so materials can show it) and an optional depth buffer of 16
// or 24 bits. Frames, scaled eye images and render textures all draw into one of these.
#include "engine/backend/gl/GlApi.h"

#include <cstdint>
#include <vector>

namespace engine {

class GlFrameBuffer {
  public:
    // Throws std::runtime_error when GL refuses the combination.
    GlFrameBuffer(int width, int height, int depthBits);
    ~GlFrameBuffer();
    GlFrameBuffer(const GlFrameBuffer&) = delete;
    GlFrameBuffer& operator=(const GlFrameBuffer&) = delete;

    GLuint Id() const { return framebuffer; }
    GLuint ColorTexture() const { return color; }
    int Width() const { return width; }
    int Height() const { return height; }

    // The colour pixels, four bytes each, rows from the bottom. Binds this framebuffer for reading.
    void ReadPixels(std::vector<uint8_t>& out) const;

  private:
    void Release();

    int width;
    int height;
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
};

}  // namespace engine
