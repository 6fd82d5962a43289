#pragma once
// An offscreen colour target with a 16-bit depth buffer that cameras can draw into and materials can show.
#include <cstdint>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    RenderTexture(int width_, int height_, int depthBits_ = 16) : width(width_), height(height_), depthBits(depthBits_) {}

    int Width() const override { return width; }
    int Height() const override { return height; }
    int DepthBits() const { return depthBits; }

    std::string name;
    bool powerOfTwo = false;
    // Bumped by each draw into the target, so readers can tell its pixels have changed.
    uint64_t drawCount = 0;

private:
    int width;
    int height;
    int depthBits;
};

}  // namespace engine
