#include "app/visuals/MirrorReflection.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"
#include "engine/render/RenderLists.h"
#include "engine/render/RenderTexture.h"

namespace app {

namespace {

const engine::PropertyId kReflectionTex{"_ReflectionTex"};
constexpr uint32_t kNeverReflectedLayer = 1u << 4;

engine::Vec3 EyePosition(const engine::Mat4& worldToCamera) {
    return engine::Vec3(glm::inverse(worldToCamera)[3]);
}

}  // namespace

void MirrorReflection::Fields(engine::FieldVisitor& v) {
    v("m_DisablePixelLights", m_DisablePixelLights);
    v("m_TextureSize", m_TextureSize);
    v("m_ClipPlaneOffset", m_ClipPlaneOffset);
    v("m_OverrideFogDensity", m_OverrideFogDensity);
    v("m_ReflectLayers", m_ReflectLayers);
}

void MirrorReflection::OnBeforeRender(engine::Camera& camera) {
    const engine::MeshRenderer* r = GetNode().GetComponent<engine::MeshRenderer>();
    if (!IsActiveAndEnabled() || !r || !r->SharedMaterial() || !r->IsActiveAndEnabled()) return;
    if (s_InsideRendering) return;
    s_InsideRendering = true;
    RenderReflection(camera);
    s_InsideRendering = false;
}

void MirrorReflection::RenderReflection(engine::Camera& cam) {
    engine::Camera& rc = CreateMirrorObjects(cam);
    engine::Node& node = GetNode();
    const engine::Vec3 pos = node.Position();
    const engine::Vec3 normal = node.Up();

    engine::RenderLists& lists = GetWorld().Get<engine::RenderLists>();
    const int oldPixelLightCount = lists.settings.pixelLightCount;
    if (m_DisablePixelLights) lists.settings.pixelLightCount = 0;
    const float oldFogDensity = lists.settings.fogDensity;
    lists.settings.fogDensity = m_OverrideFogDensity;

    UpdateCameraModes(cam, &rc);
    const engine::Vec4 plane(normal, -glm::dot(normal, pos) - m_ClipPlaneOffset);
    engine::Mat4 reflection(0.0f);
    CalculateReflectionMatrix(reflection, plane);
    // The view being drawn, an eye of a stereo view included.
    const engine::Mat4 worldToCamera = cam.WorldToCameraMatrix();
    const engine::Vec3 oldPos = EyePosition(worldToCamera);
    const engine::Vec3 newPos = engine::Vec3(reflection * engine::Vec4(oldPos, 1));
    rc.SetWorldToCameraMatrix(worldToCamera * reflection);
    const engine::Vec4 clip = CameraSpacePlane(rc.WorldToCameraMatrix(), pos, normal, 1);
    rc.SetProjectionMatrix(cam.CalculateObliqueMatrix(clip, cam.DrawAspect()));
    rc.cullingMask = m_ReflectLayers & ~kNeverReflectedLayer;
    rc.targetTexture = m_ReflectionTexture;

    lists.invertCulling = true;
    engine::Node& rcNode = rc.GetNode();
    rcNode.SetPosition(newPos);
    const engine::Vec3 euler = cam.GetNode().EulerAngles();
    rcNode.SetEulerAngles({0, euler.y, euler.z});
    rc.Render();
    rcNode.SetPosition(oldPos);
    lists.invertCulling = false;

    for (const auto& material : GetNode().GetComponent<engine::MeshRenderer>()->SharedMaterials())
        if (material && material->HasProperty(kReflectionTex))
            material->SetTexture(kReflectionTex, m_ReflectionTexture);

    if (m_DisablePixelLights) lists.settings.pixelLightCount = oldPixelLightCount;
    lists.settings.fogDensity = oldFogDensity;
}

engine::Camera& MirrorReflection::CreateMirrorObjects(engine::Camera& currentCamera) {
    RemakeTextureIfNeeded();
    for (ReflectionCamera& entry : m_ReflectionCameras)
        if (entry.viewer.Get() == &currentCamera && entry.reflection) return *entry.reflection;
    // A camera seen for the first time, or one whose reflection camera has been destroyed.
    std::erase_if(m_ReflectionCameras, [&currentCamera](const ReflectionCamera& entry) {
        return !entry.viewer || entry.viewer.Get() == &currentCamera;
    });
    engine::World& world = GetWorld();
    engine::Node& node = world.CreateNode("Mirror Refl Camera id" + std::to_string(InstanceId()) + " for " +
                                          std::to_string(currentCamera.InstanceId()));
    auto* camera = node.AddComponent<engine::Camera>();
    // It draws only when the mirror asks.
    camera->SetEnabled(false);
    node.SetPosition(GetNode().Position());
    node.SetRotation(GetNode().Rotation());
    m_ReflectionCameras.push_back({&currentCamera, camera});
    return *camera;
}

void MirrorReflection::RemakeTextureIfNeeded() {
    if (m_ReflectionTexture && m_TextureSize == m_OldReflectionTextureSize) return;
    m_ReflectionTexture = std::make_shared<engine::RenderTexture>(m_TextureSize, m_TextureSize, 16);
    m_ReflectionTexture->name = "__MirrorReflection" + std::to_string(InstanceId());
    m_ReflectionTexture->powerOfTwo = true;
    m_OldReflectionTextureSize = m_TextureSize;
}

void MirrorReflection::UpdateCameraModes(const engine::Camera& src, engine::Camera* dest) const {
    if (!dest) return;
    dest->clearMode = src.clearMode;
    dest->backgroundColor = src.backgroundColor;
    dest->skybox = src.clearMode == engine::ClearMode::Skybox ? src.skybox : nullptr;
    dest->farClip = src.farClip;
    dest->nearClip = src.nearClip;
    dest->orthographic = src.orthographic;
    dest->fieldOfView = src.fieldOfView;
    // The reflection is looked up where each point lands on the viewer's screen, so it takes the shape of
    // the view drawn, not of its square texture.
    dest->aspect = src.DrawAspect();
    dest->orthographicSize = src.orthographicSize;
}

engine::Vec4 MirrorReflection::CameraSpacePlane(const engine::Mat4& worldToCamera, engine::Vec3 pos,
                                                engine::Vec3 normal, float sideSign) const {
    const engine::Vec3 offsetPos = pos + normal * m_ClipPlaneOffset;
    const engine::Vec3 cpos = engine::Vec3(worldToCamera * engine::Vec4(offsetPos, 1));
    const engine::Vec3 cnormal =
        glm::normalize(engine::Vec3(worldToCamera * engine::Vec4(normal, 0))) * sideSign;
    return {cnormal, -glm::dot(cpos, cnormal)};
}

void MirrorReflection::CalculateReflectionMatrix(engine::Mat4& reflectionMat, const engine::Vec4& plane) {
    const float a = plane.x, b = plane.y, c = plane.z, d = plane.w;
    // glm is column-major: reflectionMat[column][row].
    reflectionMat[0][0] = 1 - 2 * a * a;
    reflectionMat[1][0] = -2 * a * b;
    reflectionMat[2][0] = -2 * a * c;
    reflectionMat[3][0] = -2 * a * d;
    reflectionMat[0][1] = -2 * b * a;
    reflectionMat[1][1] = 1 - 2 * b * b;
    reflectionMat[2][1] = -2 * b * c;
    reflectionMat[3][1] = -2 * b * d;
    reflectionMat[0][2] = -2 * c * a;
    reflectionMat[1][2] = -2 * c * b;
    reflectionMat[2][2] = 1 - 2 * c * c;
    reflectionMat[3][2] = -2 * c * d;
    reflectionMat[0][3] = 0;
    reflectionMat[1][3] = 0;
    reflectionMat[2][3] = 0;
    reflectionMat[3][3] = 1;
}

void MirrorReflection::OnDisable() {
    m_ReflectionTexture.reset();
    m_OldReflectionTextureSize = 0;
    for (ReflectionCamera& entry : m_ReflectionCameras)
        if (entry.reflection) GetWorld().DestroyNow(entry.reflection->GetNode());
    m_ReflectionCameras.clear();
}

}  // namespace app
