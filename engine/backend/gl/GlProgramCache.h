#pragma once
// Linked programs by shader, compiled the first time a shader is drawn. Entries hold the shader weakly, so
// a shader that has died is told apart from a new one at the same address; Sweep() frees dead ones.
#include <memory>
#include <unordered_map>

#include "engine/backend/gl/GlProgram.h"

namespace engine {

class GlProgramCache {
  public:
    // A context that can build programs in the background (the page's) is told to, so GetIfBuilt() leaves
    // the driver to it.
    explicit GlProgramCache(GlslDialect dialect_);

    // Throws std::runtime_error (naming the shader file and GL's log) when the shader does not build. The
    // instanced build is asked for only of shaders that support instancing.
    GlProgram& Get(const std::shared_ptr<Shader>& shader, bool instanced = false);
    // As Get(), but where the driver builds in the background and has not ended yet, only starts the build
    // and answers null, without waiting for it.
    GlProgram* GetIfBuilt(const std::shared_ptr<Shader>& shader, bool instanced = false);
    void Sweep();

  private:
    std::unique_ptr<GlProgram>& Begun(const std::shared_ptr<Shader>& shader, bool instanced);
    bool BuildEnded(GlProgram& program) const;

    struct Entry {
        std::weak_ptr<const Shader> owner;
        std::unique_ptr<GlProgram> program;
        std::unique_ptr<GlProgram> instancedProgram;
    };

    GlslDialect dialect;
    bool buildsInBackground = false;
    bool driverTellsBuildEnd = false;
    std::unordered_map<const Shader*, Entry> programs;
};

}  // namespace engine
