#pragma once
// Draws a world's cameras with OpenGL (the GLES 3.0 / WebGL2 common subset). Cameras draw in depth order,
// each into its render texture or into its eye's part of the frame; a camera that is disabled draws only when
// asked (Camera::Render), through the function this renderer installs in the world's render lists. Per
// camera: the renderers it sees, their before-render hooks, clear and sky box, the opaque pass, the
// transparent pass back to front, then all its labels in one batch. After the cameras, what the listed
// renderers and labels will need on the GPU is made a little each frame, so that their first draw finds it
// there.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/gl/CameraView.h"
#include "engine/backend/gl/GlDrawList.h"
#include "engine/backend/gl/GlDrawRehearsal.h"
#include "engine/backend/gl/GlFrameBuffer.h"
#include "engine/backend/gl/GlLensPass.h"
#include "engine/backend/gl/GlMaterialBinder.h"
#include "engine/backend/gl/GlMeshCache.h"
#include "engine/backend/gl/GlProgramCache.h"
#include "engine/backend/gl/GlResourcePreparer.h"
#include "engine/backend/gl/GlState.h"
#include "engine/backend/gl/GlTextBatcher.h"
#include "engine/backend/gl/GlTextureCache.h"
#include "engine/backend/gl/SdfFontAtlas.h"
#include "engine/render/Eye.h"
#include "engine/render/ViewerLens.h"

namespace engine {

class Camera;
class World;

// One eye's part of the frame (in the frame's pixels) and the eye drawn there.
struct EyeViewport {
    PixelRect rect;
    Eye eye;
};

struct FrameSettings {
    float renderScale = 1;  // the eye image is drawn this much smaller (or larger) and stretched to the frame
    bool stereo = false;    // two eyes side by side
    float eyeDistance = 0.064f;
    ViewerLens lens;  // side by side: the phone viewer's lenses, their field of view and distortion
    // A headset's own eyes, each with its viewport, place and edges; when given they replace the above.
    std::array<EyeViewport, 2> headsetEyes{};
    int headsetEyeCount = 0;
};

class GlRenderer {
  public:
    // Needs a current GL context. Throws std::runtime_error when the label font cannot be found or read.
    GlRenderer(World& world, GlslDialect dialect);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws every enabled camera into `target`; the draw counts land in the render lists' lastFrame.
    void RenderFrame(GlFrameBuffer& target, const FrameSettings& settings);
    // A small panel of rich text in the middle of `target` (of each eye, in stereo), over whatever is there:
    // the platform's screens.
    void DrawPanel(GlFrameBuffer& target, std::string_view text, bool stereo);
    // Makes at once what the listed renderers and labels need on the GPU: before the first frame, which
    // would otherwise rasterise, upload and compile all of it while it is shown.
    void PrepareAll();

  private:
    // A stereo pair is culled once, when its first eye draws, for both eyes; the second eye draws what the
    // first found.
    enum class EyeCulling { Own, ForBothEyes, AsFirstEye };
    struct Screen {
        GLuint framebuffer = 0;
        PixelRect rect;
        Eye eye;
        EyeCulling culling = EyeCulling::Own;
        PixelRect secondRect;  // the second eye of a pair, while the first draws
        Eye secondEye;
    };

    void DrawCamera(Camera& camera);
    CameraView ViewOf(const Camera& camera, const PixelRect& rect);
    static Vec2 LogDepthOf(const Camera& camera);
    SceneInputs ReadScene() const;
    void Clear(const Camera& camera);
    void DrawSky(const Camera& camera, const CameraView& view, const SceneInputs& scene);
    void Cull(Camera& camera, const CameraView& view, GlDrawList& list);
    void DrawItems(const GlDrawList& list, std::span<const GlDrawList::Item> items, const CameraView& view,
                   const SceneInputs& scene);
    static void PrefetchItem(const GlDrawList::Item& item);
    static GLsizei DrawnIndices(const GlMesh& mesh, const GlDrawList::Item& item);
    void DrawLabels(const CameraView& view, const SceneInputs& scene);
    const std::shared_ptr<Shader>& TextShader();
    void DrawPanelIn(GlFrameBuffer& target, PixelRect rect, std::string_view text);
    void DrawPanelBackground(const CameraView& view, Vec2 size);
    void ApplyShaderState(const Shader& shader);
    void DrawEyes(GlFrameBuffer& eyes, const GlFrameBuffer& target, const FrameSettings& settings);
    int PlaceEyes(const GlFrameBuffer& eyes, const GlFrameBuffer& target, const FrameSettings& settings);
    GlFrameBuffer& EyeBuffer(const GlFrameBuffer& target, float scale, bool throughLens);
    void PrepareUntil(PreparationLap::Clock::time_point deadline);
    void SortCameras();
    void Sweep();

    World& world;
    GlState state;
    GlProgramCache programs;
    GlMeshCache meshes{state};
    GlTextureCache textures{state};
    GlMaterialBinder binder{state, textures};
    SdfFontAtlas atlas;
    GlTextBatcher labels{state, atlas};
    GlDrawRehearsal rehearsal{state, binder, cameraSerial};
    GlResourcePreparer preparer{programs, meshes, textures, labels, rehearsal};
    std::shared_ptr<Shader> textShader;
    std::shared_ptr<Mesh> skyCube;
    std::shared_ptr<Mesh> panelQuad;
    std::shared_ptr<Material> panelMaterial;
    std::string panelText;
    float panelEm = 0;
    TextLayout panelLayout;

    GlLensPass lens{state, programs, meshes, textures, binder};

    Screen screen;
    std::array<EyeViewport, 2> eyeViewports{};
    std::unique_ptr<GlFrameBuffer> eyeBuffer;
    std::vector<Camera*> cameras;
    // One draw list per level of cameras drawing inside another camera's before-render hooks.
    std::vector<std::unique_ptr<GlDrawList>> drawLists;
    size_t nesting = 0;
    bool drawingFrame = false;  // within RenderFrame, after the labels read for the last frame were forgotten
    RenderStats stats;
    uint64_t cameraSerial = 0;
    uint64_t frame = 0;
};

}  // namespace engine
