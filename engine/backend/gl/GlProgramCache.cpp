#include "engine/backend/gl/GlProgramCache.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5_webgl.h>
#endif

namespace engine {

namespace {

// Where the driver cannot tell whether a build has ended, how many asks (one a frame) it is left to build
// before it is waited for.
constexpr int kAsksLeftToBuild = 4;

}  // namespace

// The browser's GL runs in a process of its own, so a build there goes on while the page's frames do; a
// context with KHR_parallel_shader_compile can even tell when it has ended.
GlProgramCache::GlProgramCache(GlslDialect dialect_) : dialect(dialect_) {
#if defined(__EMSCRIPTEN__)
    buildsInBackground = true;
    driverTellsBuildEnd = emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(),
                                                            "KHR_parallel_shader_compile");
#endif
}

GlProgram& GlProgramCache::Get(const std::shared_ptr<Shader>& shader, bool instanced) {
    std::unique_ptr<GlProgram>& program = Begun(shader, instanced);
    try {
        program->Finish(*shader);
    } catch (...) {
        // A shader that does not build is tried again, and fails again, the next time it is asked for.
        program.reset();
        throw;
    }
    return *program;
}

GlProgram* GlProgramCache::GetIfBuilt(const std::shared_ptr<Shader>& shader, bool instanced) {
    GlProgram& program = *Begun(shader, instanced);
    if (buildsInBackground && !program.Finished() && !BuildEnded(program)) return nullptr;
    return &Get(shader, instanced);
}

bool GlProgramCache::BuildEnded(GlProgram& program) const {
    if (driverTellsBuildEnd) return program.BuildEnded();
    return ++program.asksWhileBuilding > kAsksLeftToBuild;
}

std::unique_ptr<GlProgram>& GlProgramCache::Begun(const std::shared_ptr<Shader>& shader, bool instanced) {
    Entry& entry = programs[shader.get()];
    if (entry.owner.expired()) {
        entry.program.reset();
        entry.instancedProgram.reset();
        entry.owner = shader;
    }
    std::unique_ptr<GlProgram>& program = instanced ? entry.instancedProgram : entry.program;
    if (!program) program = GlProgram::Begin(*shader, dialect, instanced);
    return program;
}

void GlProgramCache::Sweep() {
    std::erase_if(programs, [](const auto& item) { return item.second.owner.expired(); });
}

}  // namespace engine
