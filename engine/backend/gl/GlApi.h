#pragma once
// The GL entry points: libepoxy's loader on the desktop; on the page, WebGL2 offers exactly OpenGL ES 3.0,
// which is all the renderer uses.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
