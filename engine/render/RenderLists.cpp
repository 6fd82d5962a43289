#include "engine/render/RenderLists.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

template <class T>
void RenderLists::AddTo(std::vector<T*>& list, T* item, int32_t T::*slot) {
    if (item->*slot >= 0) return;
    item->*slot = static_cast<int32_t>(list.size());
    list.push_back(item);
}
template <class T>
void RenderLists::RemoveFrom(std::vector<T*>& list, T* item, int32_t T::*slot) {
    const int32_t place = item->*slot;
    if (place < 0) return;
    list[static_cast<size_t>(place)] = list.back();
    list[static_cast<size_t>(place)]->*slot = place;
    list.pop_back();
    item->*slot = -1;
}

void RenderLists::Add(Camera* c) {
    AddTo(cameras, c);
}
void RenderLists::Remove(Camera* c) {
    RemoveFrom(cameras, c);
}
void RenderLists::Add(MeshRenderer* r) {
    AddTo(renderers, r);
    candidates.Listed(*r);
}
void RenderLists::Remove(MeshRenderer* r) {
    RemoveLookedOver(renderers, r, &MeshRenderer::renderListSlot, notLookedAtFrom);
    candidates.Unlisted(*r);
}
void RenderLists::Made(MeshRenderer* r) {
    AddTo(allRenderers, r, &MeshRenderer::allRenderersSlot);
}
void RenderLists::Retire(MeshRenderer& r) {
    RemoveLookedOver(allRenderers, &r, &MeshRenderer::allRenderersSlot, allNotLookedAtFrom);
}
void RenderLists::RemoveLookedOver(std::vector<MeshRenderer*>& list, MeshRenderer* r,
                                   int32_t MeshRenderer::*slot, size_t& notLookedAt) {
    // The last entry fills the gap: one not looked at yet then lies before where those start.
    const int32_t place = r->*slot;
    if (place >= 0 && list.size() - 1 >= notLookedAt)
        notLookedAt = std::min(notLookedAt, static_cast<size_t>(place));
    RemoveFrom(list, r, slot);
    notLookedAt = std::min(notLookedAt, list.size());
}
void RenderLists::Add(TextMesh* t) {
    AddTo(texts, t);
    ++textListChanges;
}
void RenderLists::Remove(TextMesh* t) {
    RemoveFrom(texts, t);
    ++textListChanges;
}
void RenderLists::Made(TextMesh* t) {
    AddTo(allTexts, t, &TextMesh::allTextsSlot);
}
void RenderLists::Retire(TextMesh& t) {
    RemoveFrom(allTexts, &t, &TextMesh::allTextsSlot);
    if (drawCamera) retiredTexts.push_back({&t, t.InstanceId()});
}
void RenderLists::Add(Light* l) {
    AddTo(lights, l);
}
void RenderLists::Remove(Light* l) {
    RemoveFrom(lights, l);
}

const std::vector<CullingCandidates::Entry>& RenderLists::Candidates() {
    return candidates.Of(World::Current());
}

RenderLists& RenderLists::Current() {
    return World::Current().Get<RenderLists>();
}

void RenderLists::RenderNow(Camera& camera) {
    if (!drawCamera) return;
    Camera* previous = currentCamera;
    currentCamera = &camera;
    drawCamera(camera);
    currentCamera = previous;
}

}  // namespace engine
