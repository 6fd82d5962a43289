#pragma once
// An immersive WebXR session, when the start screen entered one: the session's frame loop paces the
// program's, the viewer's pose is the head, and each frame goes into the session's framebuffer, one eye
// image into each eye's viewport. Emscripten has no WebXR library, so the session lives in JavaScript and
// this class calls it.
#include "engine/backend/gl/GlApi.h"
#include "engine/core/Types.h"

namespace engine {

class WebXr {
  public:
    // Did the start screen hand over a session?
    static bool SessionGiven();

    // Makes the session draw with the canvas's GL context; false when the browser refuses.
    bool Start();
    // Waits for the session's next frame and reads the viewer's pose; false once the session has ended.
    bool WaitForFrame();
    bool Active() const { return active; }
    Quat HeadRotation() const { return head; }
    int Views() const { return views; }
    int FramebufferWidth() const { return width; }
    int FramebufferHeight() const { return height; }
    // Copies the eye images, side by side in `source`, into the eyes' viewports of the session's framebuffer.
    void Present(GLuint source, int sourceWidth, int sourceHeight);

  private:
    bool active = false;
    Quat head{1, 0, 0, 0};
    int views = 0;
    int width = 0, height = 0;
};

}  // namespace engine
