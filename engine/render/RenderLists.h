#pragma once
// What the renderer draws from: the cameras, renderers, labels and lights that are enabled (and every
// renderer and label that exists, for making their GPU copies and layouts ahead), the scene's render settings
// and the frame's draw statistics. A GPU backend installs the function that draws one camera; without one,
// nothing is drawn and the lists only keep count.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/CullingCandidates.h"

namespace engine {

class Camera;
class Light;
class Material;
class MeshRenderer;
class TextMesh;

struct RenderSettings {
    Color ambientLight{0.25f, 0.25f, 0.3f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    int pixelLightCount = 4;
    std::shared_ptr<Material> skybox;
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int eyes = 1;  // the views the frame was drawn for: 2 in stereo
};

class RenderLists {
  public:
    static RenderLists& Current();

    // Each member keeps its place in its list, so that leaving a list is a swap with the last entry:
    // objects that fade in and out switch renderers on and off every few frames.
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(TextMesh* t);
    void Remove(TextMesh* t);
    void Add(Light* l);
    void Remove(Light* l);

    // A renderer made: it is in `allRenderers` until it goes away.
    void Made(MeshRenderer* r);
    void Retire(MeshRenderer& r);
    // A text mesh made: it is in `allTexts` until it goes away.
    void Made(TextMesh* t);
    // A text mesh going away: it leaves `allTexts`, and a backend that keeps its layout forgets it at its
    // next sweep (kept only while a backend draws).
    void Retire(TextMesh& t);
    struct RetiredText {
        const TextMesh* text;
        uint64_t instanceId;
    };
    std::vector<RetiredText> retiredTexts;

    // Draws one camera at once through the backend (a no-op without one).
    void RenderNow(Camera& camera);

    // What the cameras cull from: the enabled renderers with meshes, with their world boxes, kept up to
    // date as nodes move, renderers come and go and meshes are swapped or reshaped.
    const std::vector<CullingCandidates::Entry>& Candidates();
    // The mesh holder beside `r` was made, destroyed or given another mesh.
    void MeshSwapped(const MeshRenderer& r) { candidates.MeshSwapped(r); }

    // Where in `renderers` those listed since the backend last looked start: everything before this place
    // the backend has looked at. Listing appends; a removal may move a renderer not looked at yet into
    // the gap, and this place then goes down to the gap.
    size_t RenderersNotLookedAtFrom() const { return notLookedAtFrom; }
    // The backend has looked at every renderer before `place`.
    void LookedAtRenderersUpTo(size_t place) { LookedAt(notLookedAtFrom, place, renderers); }
    // The same for `allRenderers`, which a renderer joins as it is made.
    size_t AllRenderersNotLookedAtFrom() const { return allNotLookedAtFrom; }
    void LookedAtAllRenderersUpTo(size_t place) { LookedAt(allNotLookedAtFrom, place, allRenderers); }

    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> renderers;
    // Every renderer that exists, enabled or not, so that a backend can make ahead the GPU copies of
    // objects that are hidden now.
    std::vector<MeshRenderer*> allRenderers;
    std::vector<TextMesh*> texts;
    // How often a label has joined or left `texts`.
    uint64_t TextListChanges() const { return textListChanges; }
    // Every text mesh that exists, enabled or not, so that a backend can lay out ahead labels that are
    // hidden now; and how often any of their texts has changed.
    std::vector<TextMesh*> allTexts;
    uint64_t textChanges = 0;
    std::vector<Light*> lights;
    RenderSettings settings;
    RenderStats lastFrame;
    // The backend ran out of its time for making GPU copies and layouts ahead in the last frame: more is
    // waiting to be made. A scene about to be shown can wait for this to clear.
    bool preparingAhead = false;
    // The mirrored views of reflections flip triangle winding; while set, back-face culling is reversed.
    bool invertCulling = false;
    Camera* currentCamera = nullptr;
    std::function<void(Camera&)> drawCamera;

  private:
    CullingCandidates candidates;
    uint64_t textListChanges = 0;
    size_t notLookedAtFrom = 0;
    size_t allNotLookedAtFrom = 0;

    static void LookedAt(size_t& notLookedAt, size_t place, const std::vector<MeshRenderer*>& list) {
        notLookedAt = std::min(std::max(notLookedAt, place), list.size());
    }
    // Takes `r` out of `list` (its place there kept in `slot`) so that every entry not looked at yet still
    // lies at or after `notLookedAt`.
    static void RemoveLookedOver(std::vector<MeshRenderer*>& list, MeshRenderer* r,
                                 int32_t MeshRenderer::*slot, size_t& notLookedAt);

    // `slot` is the member in which an item keeps its place in `list`.
    template <class T>
    static void AddTo(std::vector<T*>& list, T* item, int32_t T::*slot = &T::renderListSlot);
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item, int32_t T::*slot = &T::renderListSlot);
};

}  // namespace engine
