#include "engine/backend/gl/GlProgramCache.h"

namespace engine {

GlProgram& GlProgramCache::Get(const std::shared_ptr<Shader>& shader) {
    Entry& entry = programs[shader.get()];
    if (!entry.program || entry.owner.expired()) {
        entry.program.reset();
        entry.program = std::make_unique<GlProgram>(*shader, dialect);
        entry.owner = shader;
    }
    return *entry.program;
}

void GlProgramCache::Sweep() {
    std::erase_if(programs, [](const auto& item) { return item.second.owner.expired(); });
}

}  // namespace engine
