#pragma once
// Sets a program's uniforms: the camera's built-ins once per camera, a material's declared parameters (their
// defaults where the material leaves them unset) only when a different material or a changed one comes
// along, and the object's matrices for every draw. Textures are bound to the units the program gave them.
#include "engine/backend/gl/CameraView.h"
#include "engine/backend/gl/GlProgram.h"
#include "engine/backend/gl/GlState.h"
#include "engine/backend/gl/GlTextureCache.h"
#include "engine/render/Material.h"
#include "engine/render/RenderLists.h"

namespace engine {

// What every program of a camera reads besides the camera itself.
struct SceneInputs {
    float time = 0;
    Vec3 lightDirection{0, 1, 0};
    Vec3 lightColor{0};
    Vec3 ambient{0};
    Vec3 fogColor{0};
    float fogDensity = 0;
};

class GlMaterialBinder {
  public:
    GlMaterialBinder(GlState& state_, GlTextureCache& textures_) : state(state_), textures(textures_) {}

    // Binds the program and, when it last served another camera, gives it this camera's built-ins.
    void Use(GlProgram& program, const CameraView& view, const SceneInputs& scene);
    void BindMaterial(GlProgram& program, const Material& material);
    void SetObject(const GlProgram& program, const CameraView& view, const Mat4& objectToWorld);

  private:
    GlState& state;
    GlTextureCache& textures;
};

}  // namespace engine
