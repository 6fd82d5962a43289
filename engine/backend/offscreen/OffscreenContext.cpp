#include "engine/backend/offscreen/OffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#ifdef TENFOLD_LSAN_SUPPRESSIONS
#include <dlfcn.h>
#include <link.h>

#include <string_view>

// Sanitizer builds only. Mesa unloads its driver at exit, before the leak check runs, so what the driver
// keeps for the life of the process would show as leaks from an unknown module that no suppression can name.
// One more reference keeps the driver mapped, and the suppressions file names it.
// The leak checker also walks each thread's dynamic TLS (the blocks of libraries loaded at run time, such as
// the driver); it tells this glibc's blocks from an older layout by their address alone, and when a block
// happens to fall where the older layout would start, it scans a wrong range and its tracer crashes at exit
// after every test passed. Only the driver keeps pointers there, and its leaks are suppressed anyway.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0:intercept_tls_get_addr=0:suppressions=" TENFOLD_LSAN_SUPPRESSIONS;
}

namespace {

void KeepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (std::string_view(info->dlpi_name).ends_with("_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace
#endif

namespace engine {

namespace {

const std::string kInstall =
    "install Mesa's EGL and GL drivers (Debian: libegl-mesa0 libgl1-mesa-dri) or run with --no-gpu";

}  // namespace

OffscreenContext::~OffscreenContext() {
    if (!display) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context) eglDestroyContext(display, context);
    eglTerminate(display);
}

bool OffscreenContext::Open(std::string& error) {
    if (!epoxy_has_egl() || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error =
            "offscreen rendering needs EGL with Mesa's surfaceless platform, which is missing; " + kInstall;
        return false;
    }
    display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        display = nullptr;
        error = "no EGL device for offscreen rendering could be opened; " + kInstall;
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    if (!eglBindAPI(EGL_OPENGL_API) || (context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                                                   attributes)) == EGL_NO_CONTEXT) {
        context = nullptr;
        error = "the EGL device offers no OpenGL 3.3 core context; " + kInstall;
        return false;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = "the offscreen OpenGL context cannot be made current; " + kInstall;
        return false;
    }
#ifdef TENFOLD_LSAN_SUPPRESSIONS
    KeepGlDriverLoaded();
#endif
    return true;
}

}  // namespace engine
