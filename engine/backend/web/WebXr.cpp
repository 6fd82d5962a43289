#include "engine/backend/web/WebXr.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {

// clang-format off
EM_JS(int, XrSessionGiven, (), { return Module.xrSession ? 1 : 0; });

EM_ASYNC_JS(int, StartXrSession, (), {
    const session = Module.xrSession;
    const gl = GLctx;
    try {
        if (gl.makeXRCompatible) await gl.makeXRCompatible();
        const layer = new XRWebGLLayer(session, gl);
        await session.updateRenderState({baseLayer: layer});
        const space = await session.requestReferenceSpace("local");
        Module.tenfoldXr = {session: session, layer: layer, space: space, frame: null, ended: false};
        session.addEventListener("end", function() { Module.tenfoldXr.ended = true; });
        return 1;
    } catch (e) {
        console.error("tenfold: the headset session cannot draw: " + e);
        return 0;
    }
});

// Waits for the session's next frame; writes the pose's orientation (x, y, z, w), the number of views and
// the framebuffer's size into `out`. 0 once the session has ended.
EM_ASYNC_JS(int, WaitForXrFrame, (float* out), {
    const xr = Module.tenfoldXr;
    if (!xr || xr.ended) return 0;
    xr.frame = await new Promise(function(resolve) {
        xr.session.requestAnimationFrame(function(time, frame) { resolve(frame); });
    });
    const pose = xr.frame.getViewerPose(xr.space);
    const o = pose ? pose.transform.orientation : {x: 0, y: 0, z: 0, w: 1};
    xr.views = pose ? pose.views : [];
    const target = out >> 2;
    HEAPF32[target] = o.x; HEAPF32[target + 1] = o.y; HEAPF32[target + 2] = o.z; HEAPF32[target + 3] = o.w;
    HEAPF32[target + 4] = xr.views.length;
    HEAPF32[target + 5] = xr.layer.framebufferWidth;
    HEAPF32[target + 6] = xr.layer.framebufferHeight;
    return 1;
});

EM_JS(void, PresentXrViews, (GLuint source, int width, int height), {
    const xr = Module.tenfoldXr;
    const gl = GLctx;
    if (!xr || !xr.views.length) return;
    gl.disable(gl.SCISSOR_TEST);
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, GL.framebuffers[source]);
    gl.bindFramebuffer(gl.DRAW_FRAMEBUFFER, xr.layer.framebuffer);
    const eyeWidth = Math.floor(width / xr.views.length);
    xr.views.forEach(function(view, i) {
        const v = xr.layer.getViewport(view);
        gl.blitFramebuffer(i * eyeWidth, 0, (i + 1) * eyeWidth, height,
                           v.x, v.y, v.x + v.width, v.y + v.height, gl.COLOR_BUFFER_BIT, gl.LINEAR);
    });
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
});
// clang-format on

}  // namespace

bool WebXr::SessionGiven() {
    return XrSessionGiven() != 0;
}

bool WebXr::Start() {
    active = StartXrSession() != 0;
    return active;
}

bool WebXr::WaitForFrame() {
    float pose[7] = {0, 0, 0, 1, 0, 0, 0};
    if (!WaitForXrFrame(pose)) {
        active = false;
        return false;
    }
    // The session's frame is right-handed with the eyes looking along -z; the engine's looks along +z.
    head = Quat(pose[3], -pose[0], -pose[1], pose[2]);
    views = static_cast<int>(pose[4]);
    width = static_cast<int>(pose[5]);
    height = static_cast<int>(pose[6]);
    return true;
}

void WebXr::Present(GLuint source, int sourceWidth, int sourceHeight) {
    PresentXrViews(source, sourceWidth, sourceHeight);
}

}  // namespace engine
