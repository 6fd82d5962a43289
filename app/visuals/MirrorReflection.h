#pragma once
// Turns the renderer on its node into a planar mirror. Whenever a camera is about to draw that renderer, a
// hidden reflection camera of its own renders the scene as mirrored in the node's plane (through its
// position, its up axis the normal) into a square texture, which the renderer's materials show as
// "_ReflectionTex". The reflection follows the view actually drawn, so each eye of a stereo view gets its
// own. Mirrors never recurse: while one renders its reflection, every mirror's hook returns at once and a
// mirror seen in the reflection shows the texture it rendered last.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace app {

class MirrorReflection : public engine::Component {
  public:
    bool m_DisablePixelLights = true;
    int32_t m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.07f;  // the mirror and clipping planes stand this far above the surface
    float m_OverrideFogDensity = 0.01f;
    uint32_t m_ReflectLayers = ~0u;  // layer 4 never shows in a reflection

    // The plane (a, b, c, d) of a·x + b·y + c·z + d = 0 as the matrix that mirrors points in it. `plane`'s
    // normal must have unit length.
    static void CalculateReflectionMatrix(engine::Mat4& reflectionMat, const engine::Vec4& plane);
    // The plane through `pos` (moved along the normal by the clip offset) with `normal`, in the camera
    // space of `worldToCamera`; `sideSign` flips its facing.
    engine::Vec4 CameraSpacePlane(const engine::Mat4& worldToCamera, engine::Vec3 pos, engine::Vec3 normal,
                                  float sideSign) const;
    // Whether some mirror is rendering its reflection now.
    static bool InsideRendering() { return s_InsideRendering; }

    // The reflection texture (none before the first render or after a disable) and how many reflection
    // cameras there are, for those who check the mirror's work.
    const std::shared_ptr<engine::RenderTexture>& ReflectionTexture() const { return m_ReflectionTexture; }
    size_t ReflectionCameraCount() const { return m_ReflectionCameras.size(); }

    void Fields(engine::FieldVisitor& v) override;
    void OnBeforeRender(engine::Camera& camera) override;
    void OnDisable() override;

  private:
    struct ReflectionCamera {
        engine::Ref<engine::Camera> viewer;
        engine::Ref<engine::Camera> reflection;
    };

    void RenderReflection(engine::Camera& cam);
    engine::Camera& CreateMirrorObjects(engine::Camera& currentCamera);
    void UpdateCameraModes(const engine::Camera& src, engine::Camera* dest) const;
    void RemakeTextureIfNeeded();

    std::vector<ReflectionCamera> m_ReflectionCameras;
    std::shared_ptr<engine::RenderTexture> m_ReflectionTexture;
    int32_t m_OldReflectionTextureSize = 0;

    static inline bool s_InsideRendering = false;
    friend void ResetSharedState();
};

}  // namespace app
