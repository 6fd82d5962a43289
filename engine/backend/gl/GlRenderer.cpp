#include "engine/backend/gl/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/Prefetch.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderLists.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

constexpr const char* kLabelFont = "DejaVu Sans";
constexpr int kOverlayQueue = 4000;  // from here on, materials cover the labels too
constexpr const char* kTextShader = "shaders/text.shader.json";
constexpr const char* kPanelShader = "shaders/unlit.shader.json";
constexpr Color kPanelColor{0.04f, 0.05f, 0.08f, 0.85f};
constexpr uint64_t kSweepEveryFrames = 120;
// What a frame may spend on making renderers' GPU copies and labels' layouts ahead of their first draw.
constexpr std::chrono::microseconds kPreparationBudget{3000};

Vec3 Rgb(Color c, float scale = 1) {
    return Vec3(c.r, c.g, c.b) * scale;
}

}  // namespace

GlRenderer::GlRenderer(World& world_, GlslDialect dialect)
    : world(world_),
      programs(dialect),
      atlas(FontFace::Find(kLabelFont)),
      skyCube(BuiltinMesh("Cube")),
      panelQuad(BuiltinMesh("Quad")) {
    world.Get<RenderLists>().drawCamera = [this](Camera& camera) { DrawCamera(camera); };
}

GlRenderer::~GlRenderer() {
    if (World::HasCurrent() && &World::Current() == &world) world.Get<RenderLists>().drawCamera = nullptr;
}

void GlRenderer::RenderFrame(GlFrameBuffer& target, const FrameSettings& settings) {
    ++frame;
    state.Forget();
    labels.ForgetShown();
    drawingFrame = true;
    const bool throughLens = settings.stereo && settings.lens.Distorts() && settings.headsetEyeCount == 0;
    const bool scaled = std::abs(settings.renderScale - 1) > 1e-3f;
    GlFrameBuffer& eyes =
        throughLens || scaled ? EyeBuffer(target, settings.renderScale, throughLens) : target;
    // Black where no camera draws; a scaled eye image then covers the whole target.
    state.BindFramebuffer(eyes.Id());
    state.SetViewport({0, 0, eyes.Width(), eyes.Height()});
    state.SetDepth(true, true);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawEyes(eyes, target, settings);
    drawingFrame = false;
    if (throughLens) {
        CameraView view;
        view.serial = ++cameraSerial;
        lens.Draw(target, settings.lens, view);
    } else if (scaled) {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, eyes.Id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.Id());
        glBlitFramebuffer(0, 0, eyes.Width(), eyes.Height(), 0, 0, target.Width(), target.Height(),
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        state.Forget();
    }
    world.Get<RenderLists>().lastFrame = stats;
    stats = {};
    if (frame % kSweepEveryFrames == 0) Sweep();
    PrepareUntil(PreparationLap::Clock::now() + kPreparationBudget);
}

void GlRenderer::PrepareAll() {
    PrepareUntil(PreparationLap::Clock::time_point::max());
}

void GlRenderer::PrepareUntil(PreparationLap::Clock::time_point deadline) {
    RenderLists& lists = world.Get<RenderLists>();
    if (!lists.allTexts.empty()) programs.Get(TextShader());
    // Labels first, every one that exists, hidden ones too: they are quick to make, and the renderers' GPU
    // copies, which take longer, have the rest of the budget.
    labels.PrepareEvery(lists.allTexts, lists.textChanges, deadline);
    if (PreparationLap::Clock::now() < deadline) preparer.Prepare(lists, deadline);
    // A program still building holds up the renderers after it as much as a spent budget does.
    lists.preparingAhead = PreparationLap::Clock::now() >= deadline || preparer.WaitingOnABuild();
}

GlFrameBuffer& GlRenderer::EyeBuffer(const GlFrameBuffer& target, float scale, bool throughLens) {
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(target.Width()) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(target.Height()) * scale)));
    if (throughLens) return lens.Picture(w, h);
    if (!eyeBuffer || eyeBuffer->Width() != w || eyeBuffer->Height() != h)
        eyeBuffer = std::make_unique<GlFrameBuffer>(w, h, 24);
    return *eyeBuffer;
}

void GlRenderer::DrawEyes(GlFrameBuffer& eyes, const GlFrameBuffer& target, const FrameSettings& settings) {
    SortCameras();
    RenderLists& lists = world.Get<RenderLists>();
    const int count = PlaceEyes(eyes, target, settings);
    stats.eyes = count;
    for (Camera* camera : cameras) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->targetTexture) {
            lists.RenderNow(*camera);
            continue;
        }
        // The side-by-side pair is culled once for both eyes; a headset's eyes may look apart, so each
        // culls its own.
        const bool pair = count == 2 && settings.headsetEyeCount == 0;
        for (int i = 0; i < count; ++i) {
            const EyeCulling culling =
                !pair ? EyeCulling::Own : (i == 0 ? EyeCulling::ForBothEyes : EyeCulling::AsFirstEye);
            screen = Screen{eyes.Id(), eyeViewports[i].rect, eyeViewports[i].eye,
                            culling,   eyeViewports[1].rect, eyeViewports[1].eye};
            lists.RenderNow(*camera);
        }
    }
    screen = Screen{eyes.Id(), {0, 0, eyes.Width(), eyes.Height()}, Eye{}, EyeCulling::Own, {}, Eye{}};
}

// The eyes of this frame in `eyes`, which may be drawn smaller than the target: a headset's own, two side
// by side, or the one view.
int GlRenderer::PlaceEyes(const GlFrameBuffer& eyes, const GlFrameBuffer& target,
                          const FrameSettings& settings) {
    const int w = eyes.Width(), h = eyes.Height(), half = w / 2;
    if (settings.headsetEyeCount > 0) {
        const float sx = static_cast<float>(w) / static_cast<float>(target.Width());
        const float sy = static_cast<float>(h) / static_cast<float>(target.Height());
        auto scale = [](int v, float s) { return static_cast<int>(std::lround(static_cast<float>(v) * s)); };
        for (int i = 0; i < settings.headsetEyeCount; ++i) {
            const PixelRect r = settings.headsetEyes[i].rect;
            eyeViewports[i] = {{scale(r.x, sx), scale(r.y, sy), scale(r.width, sx), scale(r.height, sy)},
                               settings.headsetEyes[i].eye};
        }
        return settings.headsetEyeCount;
    }
    if (!settings.stereo) {
        eyeViewports[0] = {{0, 0, w, h}, Eye{}};
        return 1;
    }
    // The left eye stands half the eye distance to the camera's left; a viewer's lenses set the field of
    // view each eye gets.
    const PixelRect sides[2] = {{0, 0, half, h}, {half, 0, w - half, h}};
    for (int i = 0; i < 2; ++i) {
        Eye eye = Eye::Offset((i == 0 ? -0.5f : 0.5f) * settings.eyeDistance);
        if (settings.lens.SetsFieldOfView())
            eye = Eye::WithFieldOfView(eye.fromCamera, settings.lens.fieldOfView,
                                       static_cast<float>(sides[i].width) / static_cast<float>(h));
        eyeViewports[i] = {sides[i], eye};
    }
    return 2;
}

void GlRenderer::SortCameras() {
    // Insertion sort: stable, allocation-free, and there are only a few cameras.
    cameras.assign(world.Get<RenderLists>().cameras.begin(), world.Get<RenderLists>().cameras.end());
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);
}

void GlRenderer::DrawCamera(Camera& camera) {
    GLuint framebuffer = screen.framebuffer;
    PixelRect rect = screen.rect;
    Eye eye = screen.eye;
    if (camera.targetTexture) {
        const GlFrameBuffer& target = textures.Target(camera.targetTexture);
        framebuffer = target.Id();
        rect = {0, 0, target.Width(), target.Height()};
        eye = Eye{};
    }
    // The eye goes into the camera's own view for as long as it draws, so that the before-render hooks see
    // the view that is drawn.
    // A camera told to draw between frames may find a label restyled, which nothing counts; within the
    // frame, only the before-render hooks run in between.
    if (!drawingFrame && nesting == 0) labels.ForgetShown();
    const Eye previousEye = camera.GetEye();
    camera.SetEye(eye);
    camera.SetDrawAspect(camera.AspectFor(rect.width, rect.height));
    const CameraView view = ViewOf(camera, rect);
    if (drawLists.size() <= nesting) drawLists.push_back(std::make_unique<GlDrawList>());
    GlDrawList& list = *drawLists[nesting];
    Cull(camera, view, list);
    ++nesting;
    for (const MeshRenderer* r : list.Seen())
        world.RunBeforeRender(r->GetNode(), camera);
    --nesting;
    list.Build(programs, view);

    const SceneInputs scene = ReadScene();
    state.BindFramebuffer(framebuffer);
    state.SetViewport(rect);
    Clear(camera);
    DrawSky(camera, view, scene);
    DrawItems(list, list.Opaque(), view, scene);
    // Labels draw between the transparent scene and the overlays (queue 4000 and up), so that a fade over
    // the whole view covers them too. The transparent list is sorted by queue first.
    const std::span<const GlDrawList::Item> transparent = list.Transparent();
    const auto firstOverlay =
        std::find_if(transparent.begin(), transparent.end(),
                     [](const GlDrawList::Item& item) { return item.queue >= kOverlayQueue; });
    const size_t sceneCount = static_cast<size_t>(firstOverlay - transparent.begin());
    DrawItems(list, transparent.first(sceneCount), view, scene);
    DrawLabels(view, scene);
    DrawItems(list, transparent.subspan(sceneCount), view, scene);
    if (camera.targetTexture) ++camera.targetTexture->drawCount;
    camera.SetEye(previousEye);
}

// A camera drawing into a texture (a mirror's, from inside the hooks) always culls for itself. The list of
// the first eye of a pair is still the one at this nesting level when the second eye draws: the cameras the
// hooks draw use the levels below.
void GlRenderer::Cull(Camera& camera, const CameraView& view, GlDrawList& list) {
    const EyeCulling culling = camera.targetTexture ? EyeCulling::Own : screen.culling;
    if (culling == EyeCulling::AsFirstEye) return;
    const std::vector<CullingCandidates::Entry>& candidates = world.Get<RenderLists>().Candidates();
    if (culling == EyeCulling::Own) return list.Collect(candidates, view.frustum, view.cullingMask);
    const Eye firstEye = camera.GetEye();
    camera.SetEye(screen.secondEye);
    const Frustum second = ViewOf(camera, screen.secondRect).frustum;
    camera.SetEye(firstEye);
    list.Collect(candidates, Frustum::SpanningEyes(view.frustum, second), view.cullingMask);
}

// A projection set from outside may move the near plane (an oblique mirror plane), and an orthographic one
// spreads depth evenly already; both keep the ordinary depth.
Vec2 GlRenderer::LogDepthOf(const Camera& camera) {
    if (camera.orthographic || camera.HasProjectionOverride()) return Vec2(0);
    const float near = camera.nearClip, far = camera.farClip;
    if (!(near > 0) || !(far > near)) return Vec2(0);
    return Vec2(1 / near, 1 / std::log2(far / near));
}

CameraView GlRenderer::ViewOf(const Camera& camera, const PixelRect& rect) {
    CameraView view;
    view.view = camera.WorldToCameraMatrix();
    view.projection = camera.ProjectionMatrix(camera.AspectFor(rect.width, rect.height));
    view.viewProjection = view.projection * view.view;
    view.position = Vec3(glm::inverse(view.view)[3]);
    view.logDepth = LogDepthOf(camera);
    view.cullingMask = camera.cullingMask;
    view.frustum = Frustum(view.viewProjection);
    view.serial = ++cameraSerial;
    return view;
}

SceneInputs GlRenderer::ReadScene() const {
    const RenderLists& lists = world.Get<RenderLists>();
    SceneInputs scene;
    scene.time = static_cast<float>(world.GameClock().Now());
    for (const Light* light : lists.lights) {
        if (!light->IsActiveAndEnabled()) continue;
        scene.lightDirection = -light->GetNode().Forward();
        scene.lightColor = Rgb(light->color, light->intensity);
        break;
    }
    scene.ambient = Rgb(lists.settings.ambientLight);
    scene.fogColor = Rgb(lists.settings.fogColor);
    scene.fogDensity = lists.settings.fog ? lists.settings.fogDensity : 0;
    return scene;
}

void GlRenderer::Clear(const Camera& camera) {
    GLbitfield mask = 0;
    switch (camera.clearMode) {
        case ClearMode::Skybox:
        case ClearMode::Color:
            mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        case ClearMode::DepthOnly:
            mask = GL_DEPTH_BUFFER_BIT;
            break;
        case ClearMode::Nothing:
            return;
    }
    const Color c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    state.SetDepth(true, true);
    glClear(mask);
}

void GlRenderer::DrawSky(const Camera& camera, const CameraView& view, const SceneInputs& scene) {
    if (camera.clearMode != ClearMode::Skybox) return;
    const std::shared_ptr<Material>& sky =
        camera.skybox ? camera.skybox : world.Get<RenderLists>().settings.skybox;
    if (!sky || !sky->GetShader()) return;
    const GlMesh* mesh = meshes.Get(skyCube);
    GlProgram& program = programs.Get(sky->GetShader());
    binder.Use(program, view, scene);
    binder.BindMaterial(program, *sky);
    // The sky sits behind everything: its shader puts it on the far plane, and it writes no depth.
    state.SetBlend(sky->GetShader()->blend);
    state.SetCull(CullMode::Off, false);
    state.SetDepth(true, false);
    binder.SetObject(program, view, glm::translate(Mat4(1), view.position));
    state.BindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += mesh->indexCount / 3;
}

void GlRenderer::DrawItems(const GlDrawList& list, std::span<const GlDrawList::Item> items,
                           const CameraView& view, const SceneInputs& scene) {
    for (size_t i = 0; i < items.size(); ++i) {
        // What the next item reads is fetched while this one is drawn: the driver's work in between leaves
        // little of the scene in the cache.
        if (i + 1 < items.size()) PrefetchItem(items[i + 1]);
        const GlDrawList::Item& item = items[i];
        const GlMesh* mesh = item.mesh ? meshes.Get(*item.renderer, *item.mesh) : nullptr;
        if (!mesh || mesh->indexCount == 0) continue;
        binder.Use(*item.program, view, scene);
        binder.BindMaterial(*item.program, *item.material);
        ApplyShaderState(*item.material->GetShader());
        ++stats.drawCalls;
        if (item.instanceCount > 0) {
            meshes.BindInstanced(*mesh, list.Instances(item));
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(item.instanceCount));
            stats.triangles += mesh->indexCount / 3 * static_cast<int>(item.instanceCount);
            continue;
        }
        binder.SetObject(*item.program, view, item.renderer->GetNode().LocalToWorld());
        state.BindVertexArray(mesh->vao);
        const GLsizei count = DrawnIndices(*mesh, item);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        stats.triangles += count / 3;
    }
}

void GlRenderer::PrefetchItem(const GlDrawList::Item& item) {
    PrefetchWhole(*item.renderer);
    item.renderer->PrefetchPlacement();
    PrefetchWhole(*item.material);
    if (item.mesh) PrefetchWhole(*item.mesh);
}

// Whole triangles only: a limit that ends inside one leaves it out.
GLsizei GlRenderer::DrawnIndices(const GlMesh& mesh, const GlDrawList::Item& item) {
    if (item.indexLimit >= static_cast<uint32_t>(mesh.indexCount)) return mesh.indexCount;
    const auto count = static_cast<GLsizei>(item.indexLimit);
    return count - count % 3;
}

void GlRenderer::DrawLabels(const CameraView& view, const SceneInputs& scene) {
    const RenderLists& lists = world.Get<RenderLists>();
    if (lists.texts.empty()) return;
    GlProgram& program = programs.Get(TextShader());
    binder.Use(program, view, scene);
    ApplyShaderState(*textShader);
    labels.Draw(lists, view, program, stats);
}

const std::shared_ptr<Shader>& GlRenderer::TextShader() {
    if (!textShader) textShader = Assets::Current().Load<Shader>(kTextShader);
    return textShader;
}

void GlRenderer::DrawPanel(GlFrameBuffer& target, std::string_view text, bool stereo) {
    const int w = target.Width(), h = target.Height(), half = w / 2;
    if (!stereo) return DrawPanelIn(target, {0, 0, w, h}, text);
    DrawPanelIn(target, {0, 0, half, h}, text);
    DrawPanelIn(target, {half, 0, w - half, h}, text);
}

void GlRenderer::DrawPanelIn(GlFrameBuffer& target, PixelRect rect, std::string_view text) {
    const float em = std::max(18.0f, static_cast<float>(rect.height) / 22);
    if (text != panelText || em != panelEm) {
        panelText = text;
        panelEm = em;
        labels.LayOut(panelText, {em, TextAlignment::Center, 1.2f}, panelLayout);
    }
    if (!panelMaterial) {
        panelMaterial = std::make_shared<Material>(Assets::Current().Load<Shader>(kPanelShader));
        panelMaterial->SetColor(PropertyId("_Color"), kPanelColor);
    }
    // Pixels as world units, looking along +z at a plane one unit ahead.
    const float w = static_cast<float>(rect.width), h = static_cast<float>(rect.height);
    CameraView view;
    view.view = glm::scale(Mat4(1), Vec3(1, 1, -1));
    view.projection = glm::ortho(-w / 2, w / 2, -h / 2, h / 2, 0.0f, 2.0f);
    view.viewProjection = view.projection * view.view;
    view.serial = ++cameraSerial;
    state.BindFramebuffer(target.Id());
    state.SetViewport(rect);
    DrawPanelBackground(view, panelLayout.max - panelLayout.min + Vec2(em * 1.5f));
    GlProgram& letters = programs.Get(TextShader());
    binder.Use(letters, view, SceneInputs{});
    RenderStats uncounted;
    labels.DrawLayout(panelLayout, glm::translate(Mat4(1), Vec3(0, 0, 1)), Color::White(), letters,
                      uncounted);
}

void GlRenderer::DrawPanelBackground(const CameraView& view, Vec2 size) {
    GlProgram& program = programs.Get(panelMaterial->GetShader());
    binder.Use(program, view, SceneInputs{});
    binder.BindMaterial(program, *panelMaterial);
    // Over everything, whichever way the last camera left culling and depth.
    state.SetBlend(BlendMode::Alpha);
    state.SetCull(CullMode::Off, false);
    state.SetDepth(false, false);
    binder.SetObject(program, view, glm::scale(glm::translate(Mat4(1), Vec3(0, 0, 1)), Vec3(size, 1)));
    const GlMesh* quad = meshes.Get(panelQuad);
    state.BindVertexArray(quad->vao);
    glDrawElements(GL_TRIANGLES, quad->indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::ApplyShaderState(const Shader& shader) {
    state.SetBlend(shader.blend);
    state.SetCull(shader.cull, world.Get<RenderLists>().invertCulling);
    state.SetDepth(shader.depthTest, shader.depthWrite);
}

void GlRenderer::Sweep() {
    meshes.Sweep();
    textures.Sweep();
    programs.Sweep();
    labels.Sweep(world.Get<RenderLists>().retiredTexts);
    state.Forget();
}

}  // namespace engine
