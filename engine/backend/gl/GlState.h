#pragma once
// The GL state the renderer sets between draws, remembered so that unchanged state costs no GL call.
// Anything that touches GL behind its back calls Forget().
#include "engine/backend/gl/GlApi.h"

#include <array>

#include "engine/render/Shader.h"

namespace engine {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

class GlState {
  public:
    static constexpr int kTextureUnits = 16;

    GlState() { Forget(); }
    void Forget();

    void UseProgram(GLuint program);
    void BindVertexArray(GLuint vao);
    void BindTexture(int unit, GLuint texture);
    // Binds `texture` to `unit` and leaves that unit active, so texture calls that follow act on it.
    void BindTextureToChange(int unit, GLuint texture);
    void BindFramebuffer(GLuint framebuffer);
    // Viewport and scissor together, so clears stay inside the rectangle.
    void SetViewport(PixelRect rect);
    void SetBlend(BlendMode mode);
    // `invert` swaps front and back, for mirrored views.
    void SetCull(CullMode mode, bool invert);
    void SetDepth(bool test, bool write);

  private:
    GLuint program, vao, framebuffer;
    int activeUnit;
    std::array<GLuint, kTextureUnits> textures;
    PixelRect viewport;
    int blend, cull, depthTest, depthWrite;
};

}  // namespace engine
