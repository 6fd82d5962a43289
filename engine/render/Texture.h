#pragma once
// What a material's texture parameter can hold: a 2D texture with pixels, or a render target.
namespace engine {

class Texture {
public:
    virtual ~Texture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

}  // namespace engine
