#include "engine/backend/gl/GlState.h"

namespace engine {

void GlState::Forget() {
    program = vao = framebuffer = ~0u;
    activeUnit = -1;
    textures.fill(~0u);
    viewport = PixelRect{-1, -1, -1, -1};
    blend = cull = depthTest = depthWrite = -1;
}

void GlState::UseProgram(GLuint value) {
    if (value == program) return;
    glUseProgram(value);
    program = value;
}

void GlState::BindVertexArray(GLuint value) {
    if (value == vao) return;
    glBindVertexArray(value);
    vao = value;
}

void GlState::BindTexture(int unit, GLuint texture) {
    if (unit < 0 || unit >= kTextureUnits || textures[static_cast<size_t>(unit)] == texture) return;
    if (unit != activeUnit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    textures[static_cast<size_t>(unit)] = texture;
}

void GlState::BindTextureToChange(int unit, GLuint texture) {
    BindTexture(unit, texture);
    if (unit == activeUnit) return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    activeUnit = unit;
}

void GlState::BindFramebuffer(GLuint value) {
    if (value == framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, value);
    framebuffer = value;
}

void GlState::SetViewport(PixelRect rect) {
    if (rect == viewport) return;
    glViewport(rect.x, rect.y, rect.width, rect.height);
    glScissor(rect.x, rect.y, rect.width, rect.height);
    glEnable(GL_SCISSOR_TEST);
    viewport = rect;
}

void GlState::SetBlend(BlendMode mode) {
    if (static_cast<int>(mode) == blend) return;
    blend = static_cast<int>(mode);
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    switch (mode) {
        case BlendMode::Alpha:
            // Colour blends by alpha; the target's alpha gathers coverage so read-backs stay opaque.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Opaque:
            break;
    }
}

void GlState::SetCull(CullMode mode, bool invert) {
    const int key = mode == CullMode::Off ? 0 : ((mode == CullMode::Back) != invert ? 1 : 2);
    if (key == cull) return;
    if (key == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(key == 1 ? GL_BACK : GL_FRONT);
    }
    cull = key;
}

void GlState::SetDepth(bool test, bool write) {
    if (static_cast<int>(test) != depthTest) {
        test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        depthTest = test;
    }
    if (static_cast<int>(write) != depthWrite) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
        depthWrite = write;
    }
}

}  // namespace engine
