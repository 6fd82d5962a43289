#pragma once
// One shader file compiled and linked for the GL context that is current, with the locations of the
// built-in uniforms and of every declared parameter. Texture parameters get texture units in declaration
// order. The instanced build of a shader reads the object's matrix and the per-instance parameters from
// per-instance attributes; those parameters have no uniform location there.
#include "engine/backend/gl/GlApi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/gl/GlslPrelude.h"
#include "engine/render/Shader.h"

namespace engine {

enum class Builtin {
    ObjectToWorld,
    NormalToWorld,
    MatrixV,
    MatrixP,
    MatrixVP,
    MatrixMVP,
    CameraPosition,
    Time,
    LightDirection,
    LightColor,
    AmbientLight,
    FogColor,
    FogDensity,
    LogDepth,
    Count
};

class Material;

enum class DefaultTexture { White, Black, Grey };

class GlProgram {
  public:
    struct Parameter {
        PropertyId id;
        PropertyType type;
        GLint location;
        int unit;  // texture unit, for texture parameters
        float defaultFloat;
        Color defaultColor;
        DefaultTexture defaultTexture;
    };

    // A per-instance parameter, in the order of its attribute slot.
    struct InstanceParameter {
        PropertyId id;
        PropertyType type;
    };

    // Throws std::runtime_error naming the shader file, the stage and GL's log when a stage does not compile
    // or the program does not link.
    GlProgram(const Shader& shader, GlslDialect dialect, bool instanced = false);
    // Only hands the stages to the driver to compile and link; Finish() takes the outcome. A driver that
    // builds in the background can so be left to it over frames.
    static std::unique_ptr<GlProgram> Begin(const Shader& shader, GlslDialect dialect, bool instanced);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Whether the driver has ended the build, asked without waiting for it; only a context with parallel
    // shader compiling can answer.
    bool BuildEnded() const;
    // Waits for the build where it has not ended, then throws as the constructor does or reads the
    // locations. Once finished, it does nothing.
    void Finish(const Shader& shader);
    bool Finished() const { return vertex == 0; }

    GLuint Id() const { return id; }
    GLint Location(Builtin b) const { return builtins[static_cast<size_t>(b)]; }
    const std::vector<Parameter>& Parameters() const { return parameters; }
    bool Instanced() const { return !perInstance.empty(); }
    const std::vector<InstanceParameter>& PerInstance() const { return perInstance; }

    // Which material's values the program's uniforms hold, so an unchanged material is not uploaded again.
    const Material* boundMaterial = nullptr;
    uint64_t boundMaterialVersion = 0;
    // Which camera's built-ins the program holds.
    uint64_t boundCameraSerial = 0;
    // How often the cache has been asked for the program while its build had not been finished.
    int asksWhileBuilding = 0;

  private:
    struct Begun {};
    GlProgram(const Shader& shader, GlslDialect dialect, bool instanced, Begun);
    void ReadLocations(const Shader& shader);

    GLuint id = 0;
    // The stages while the build has not been finished.
    GLuint vertex = 0;
    GLuint fragment = 0;
    std::array<GLint, static_cast<size_t>(Builtin::Count)> builtins{};
    std::vector<Parameter> parameters;
    std::vector<InstanceParameter> perInstance;
};

}  // namespace engine
