#include "engine/backend/gl/GlMaterialBinder.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

void SetMatrix(GLint location, const Mat4& m) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

void SetVector(GLint location, const Vec3& v) {
    if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace

void GlMaterialBinder::Use(GlProgram& program, const CameraView& view, const SceneInputs& scene) {
    state.UseProgram(program.Id());
    if (program.boundCameraSerial == view.serial) return;
    program.boundCameraSerial = view.serial;
    // Material values stay bound only within one camera: between cameras a material may have died and
    // another taken its address.
    program.boundMaterial = nullptr;
    SetMatrix(program.Location(Builtin::MatrixV), view.view);
    SetMatrix(program.Location(Builtin::MatrixP), view.projection);
    SetMatrix(program.Location(Builtin::MatrixVP), view.viewProjection);
    SetVector(program.Location(Builtin::CameraPosition), view.position);
    if (const GLint at = program.Location(Builtin::Time); at >= 0)
        glUniform4f(at, scene.time / 20, scene.time, scene.time * 2, scene.time * 3);
    SetVector(program.Location(Builtin::LightDirection), scene.lightDirection);
    SetVector(program.Location(Builtin::LightColor), scene.lightColor);
    SetVector(program.Location(Builtin::AmbientLight), scene.ambient);
    SetVector(program.Location(Builtin::FogColor), scene.fogColor);
    if (const GLint at = program.Location(Builtin::FogDensity); at >= 0) glUniform1f(at, scene.fogDensity);
    if (const GLint at = program.Location(Builtin::LogDepth); at >= 0)
        glUniform2f(at, view.logDepth.x, view.logDepth.y);
}

void GlMaterialBinder::BindMaterial(GlProgram& program, const Material& material) {
    const bool current =
        program.boundMaterial == &material && program.boundMaterialVersion == material.Version();
    for (const GlProgram::Parameter& p : program.Parameters()) {
        if (p.type == PropertyType::Texture) {
            state.BindTexture(p.unit, textures.Get(material.GetTexture(p.id), p.defaultTexture));
            continue;
        }
        if (current || p.location < 0) continue;
        if (p.type == PropertyType::Float) {
            glUniform1f(p.location, material.GetFloat(p.id));
        } else {
            const Color c = material.GetColor(p.id);
            glUniform4f(p.location, c.r, c.g, c.b, c.a);
        }
    }
    program.boundMaterial = &material;
    program.boundMaterialVersion = material.Version();
}

void GlMaterialBinder::SetObject(const GlProgram& program, const CameraView& view,
                                 const Mat4& objectToWorld) {
    SetMatrix(program.Location(Builtin::ObjectToWorld), objectToWorld);
    SetMatrix(program.Location(Builtin::MatrixMVP), view.viewProjection * objectToWorld);
    if (const GLint at = program.Location(Builtin::NormalToWorld); at >= 0) {
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(objectToWorld)));
        glUniformMatrix3fv(at, 1, GL_FALSE, glm::value_ptr(normal));
    }
}

}  // namespace engine
