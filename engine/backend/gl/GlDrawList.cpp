#include "engine/backend/gl/GlDrawList.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

#include "engine/core/Node.h"
#include "engine/core/Prefetch.h"

namespace engine {

namespace {

// How many slots back a transparent copy looks for a farther copy to join: a bound on the work per item in a
// crowded view, where a copy that far back has most likely something between them anyway.
constexpr size_t kJoinReach = 256;
// Renderers this far ahead are fetched into the cache while the current one is added, the arrays of their
// materials and their mesh holders half as far ahead, once the renderer has arrived, and the materials a
// quarter as far ahead.
constexpr size_t kFetchAhead = 16;

}  // namespace

void GlDrawList::Collect(const std::vector<CullingCandidates::Entry>& candidates, const Frustum& frustum,
                         uint32_t cullingMask) {
    seen.clear();
    seenBoxes.clear();
    placementsAtCollect = Node::PlacementChanges();
    // Room for every candidate, made when the list grows rather than in a frame that happens to see more
    // than any before.
    if (seen.capacity() < candidates.size()) {
        seen.reserve(candidates.size());
        seenBoxes.reserve(candidates.size());
        instanceable.reserve(candidates.size());
        opaque.reserve(candidates.size());
        pending.reserve(candidates.size());
        slots.reserve(candidates.size());
        slotOf.reserve(candidates.size());
        members.reserve(candidates.size());
        joined.reserve(candidates.size());
        transparent.reserve(candidates.size());
        instances.reserve(candidates.size());
    }
    for (const CullingCandidates::Entry& c : candidates) {
        if (!(cullingMask & c.layerBit) || !frustum.Intersects(c.bounds)) continue;
        seen.push_back(c.renderer);
        seenBoxes.push_back(c.bounds);
    }
}

void GlDrawList::Build(GlProgramCache& programs, const CameraView& view) {
    opaque.clear();
    pending.clear();
    instanceable.clear();
    instances.clear();
    // The boxes the candidates were culled by still hold unless a before-render hook has moved a node; the
    // second eye of a pair builds from them too, without reading every renderer's world matrix again.
    const bool boxesHold = Node::PlacementChanges() == placementsAtCollect;
    const size_t count = seen.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kFetchAhead < count) PrefetchWhole(*seen[i + kFetchAhead]);
        if (i + kFetchAhead / 2 < count) seen[i + kFetchAhead / 2]->PrefetchMaterials();
        if (i + kFetchAhead / 4 < count)
            for (const auto& material : seen[i + kFetchAhead / 4]->SharedMaterials())
                if (material) PrefetchWhole(*material);
        AddRenderer(*seen[i], boxesHold ? seenBoxes[i] : seen[i]->WorldBounds(), view, programs);
    }
    AddInstanced(programs);
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        return std::tie(a.queue, a.program, a.material) < std::tie(b.queue, b.program, b.material);
    });
    std::sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
        return a.item.queue != b.item.queue ? a.item.queue < b.item.queue : a.item.distance > b.item.distance;
    });
    JoinTransparent(programs);
}

void GlDrawList::AddRenderer(const MeshRenderer& r, const Bounds& box, const CameraView& view,
                             GlProgramCache& programs) {
    if (!r.IsActiveAndEnabled()) return;
    const uint32_t indexLimit = r.drawnIndices ? r.drawnIndices(r, view.position) : Item::kWholeMesh;
    if (indexLimit < 3) return;  // not one whole triangle
    const Vec3 offset = box.center - view.position;
    const float distance = glm::dot(offset, offset);
    // Only transparent items are ordered by what they cover, so only they need the box's outline.
    std::optional<ViewRect> rect;
    Mesh* mesh = r.GetMesh();
    for (const auto& material : r.SharedMaterials()) {
        if (!material || !material->GetShader()) continue;
        const Shader& shader = *material->GetShader();
        // A shader that moves vertices past the mesh's box (a billboard, a quad over the view) may cover
        // any part of the view.
        if (material->Transparent() && !shader.outsideMeshBounds && !rect)
            rect = ViewRect::Of(box, view.viewProjection);
        const ViewRect covered = material->Transparent() && !shader.outsideMeshBounds ? *rect : ViewRect{};
        const bool copiesJoin = shader.SupportsInstancing() && indexLimit == Item::kWholeMesh;
        if (copiesJoin && (material->instancing || !material->Transparent())) {
            instanceable.push_back({&r, material.get(), mesh, distance, covered});
            continue;
        }
        Item item{&r,      mesh, material.get(), &programs.Get(material->GetShader()), material->Queue(),
                  distance};
        item.indexLimit = indexLimit;
        Add(item, covered, copiesJoin);
    }
}

void GlDrawList::Add(const Item& item, const ViewRect& rect, bool joinable) {
    if (item.material->Transparent())
        pending.push_back({item, rect, joinable});
    else
        opaque.push_back(item);
}

// Candidates of one queue, shader and mesh lie side by side after the sort; each run splits into batches of
// materials alike but for their per-instance values (most runs are one batch: copies of one material asset).
void GlDrawList::AddInstanced(GlProgramCache& programs) {
    std::sort(instanceable.begin(), instanceable.end(), [](const Candidate& a, const Candidate& b) {
        return std::tuple(a.material->Queue(), a.material->GetShader().get(), a.mesh) <
               std::tuple(b.material->Queue(), b.material->GetShader().get(), b.mesh);
    });
    for (auto run = instanceable.begin(); run != instanceable.end();) {
        const auto runEnd = std::find_if(run, instanceable.end(), [&](const Candidate& c) {
            return c.mesh != run->mesh || c.material->GetShader() != run->material->GetShader() ||
                   c.material->Queue() != run->material->Queue();
        });
        for (auto batch = run; batch != runEnd;) {
            const Material& leader = *batch->material;
            const auto batchEnd = std::partition(
                batch, runEnd, [&](const Candidate& c) { return SameButPerInstance(*c.material, leader); });
            // Back to front within the batch too, as the instances are drawn in order.
            std::sort(batch, batchEnd,
                      [](const Candidate& a, const Candidate& b) { return a.distance > b.distance; });
            AddBatch({&*batch, static_cast<size_t>(batchEnd - batch)}, programs);
            batch = batchEnd;
        }
        run = runEnd;
    }
}

void GlDrawList::AddBatch(std::span<const Candidate> batch, GlProgramCache& programs) {
    const Candidate& first = batch.front();
    const std::shared_ptr<Shader>& shader = first.material->GetShader();
    if (batch.size() == 1) {
        Add({first.renderer, first.mesh, first.material, &programs.Get(shader), first.material->Queue(),
             first.distance},
            first.rect, false);
        return;
    }
    GlProgram& program = programs.Get(shader, true);
    ViewRect rect = first.rect;
    for (const Candidate& c : batch)
        rect.Take(c.rect);
    const uint32_t start = AppendInstances(batch, program);
    Add({first.renderer, first.mesh, first.material, &program, first.material->Queue(), batch.back().distance,
         start, static_cast<uint32_t>(batch.size())},
        rect, false);
}

// The members' places and per-instance values, in the order given; answers where they start.
uint32_t GlDrawList::AppendInstances(std::span<const Candidate> members_, const GlProgram& program) {
    const auto start = static_cast<uint32_t>(instances.size());
    for (const Candidate& c : members_) {
        GlInstance& instance = instances.emplace_back();
        instance.objectToWorld = c.renderer->GetNode().LocalToWorld();
        for (size_t slot = 0; slot < program.PerInstance().size(); ++slot) {
            const GlProgram::InstanceParameter& p = program.PerInstance()[slot];
            if (p.type == PropertyType::Float) {
                instance.values[slot] = Vec4(c.material->GetFloat(p.id), 0, 0, 0);
            } else {
                const Color color = c.material->GetColor(p.id);
                instance.values[slot] = Vec4(color.r, color.g, color.b, color.a);
            }
        }
    }
    return start;
}

// Walks the sorted transparent items back to front, each joining a farther copy's slot where it can, then
// lists the slots in their order.
void GlDrawList::JoinTransparent(GlProgramCache& programs) {
    slots.clear();
    slotOf.clear();
    for (uint32_t i = 0; i < pending.size(); ++i)
        slotOf.push_back(SlotFor(i));
    // The pending items grouped by slot, each group farthest first: a counting sort on the slot.
    members.assign(pending.size(), 0);
    uint32_t next = 0;
    for (Slot& slot : slots) {
        slot.first = next;  // from here on, where the slot's group starts in `members`
        next += slot.members;
        slot.members = 0;
    }
    for (uint32_t i = 0; i < pending.size(); ++i) {
        Slot& slot = slots[slotOf[i]];
        members[slot.first + slot.members++] = i;
    }
    transparent.clear();
    for (const Slot& slot : slots)
        EmitSlot(slot, programs);
}

// The slot pending item `index` joins, or a new one. A copy may join a farther copy's slot only past slots
// whose part of the view it does not meet, or that add light as it does: it is then drawn before them,
// which changes no pixel.
uint32_t GlDrawList::SlotFor(uint32_t index) {
    const Pending& p = pending[index];
    if (p.joinable) {
        const size_t reach = std::min(slots.size(), kJoinReach);
        for (size_t back = 1; back <= reach; ++back) {
            Slot& slot = slots[slots.size() - back];
            const Pending& leader = pending[slot.first];
            if (leader.joinable && leader.item.mesh == p.item.mesh && leader.item.queue == p.item.queue &&
                leader.item.material->GetShader() == p.item.material->GetShader() &&
                SameButPerInstance(*p.item.material, *leader.item.material)) {
                ++slot.members;
                slot.rect.Take(p.rect);
                return static_cast<uint32_t>(slots.size() - back);
            }
            if (slot.rect.Meets(p.rect) && !(AddsLight(*leader.item.material) && AddsLight(*p.item.material)))
                break;
        }
    }
    slots.push_back({index, 1, p.rect});
    return static_cast<uint32_t>(slots.size() - 1);
}

void GlDrawList::EmitSlot(const Slot& slot, GlProgramCache& programs) {
    const Item& first = pending[members[slot.first]].item;
    if (slot.members == 1) {
        transparent.push_back(first);
        return;
    }
    joined.clear();
    for (uint32_t m = 0; m < slot.members; ++m) {
        const Pending& p = pending[members[slot.first + m]];
        joined.push_back({p.item.renderer, p.item.material, p.item.mesh, p.item.distance, p.rect});
    }
    GlProgram& program = programs.Get(first.material->GetShader(), true);
    const uint32_t start = AppendInstances(joined, program);
    transparent.push_back({first.renderer, first.mesh, first.material, &program, first.queue, first.distance,
                           start, slot.members});
}

// Light added over the view without writing depth: such draws give the same picture in any order, as a sum
// does (clamped in the target, which a sum of what is never negative also reaches in any order).
bool GlDrawList::AddsLight(const Material& material) {
    const Shader& shader = *material.GetShader();
    return shader.blend == BlendMode::Additive && !shader.depthWrite;
}

// Both materials draw the same way once their per-instance parameters come from the instances: the same
// values for every other parameter (a parameter one of them leaves unset reads as the shader's default).
bool GlDrawList::SameButPerInstance(const Material& a, const Material& b) {
    if (&a == &b) return true;
    for (const ShaderProperty& p : a.GetShader()->properties) {
        if (p.perInstance) continue;
        switch (p.type) {
            case PropertyType::Float:
                if (a.GetFloat(p.id) != b.GetFloat(p.id)) return false;
                break;
            case PropertyType::Color:
                if (!(a.GetColor(p.id) == b.GetColor(p.id))) return false;
                break;
            case PropertyType::Texture:
                if (a.GetTexture(p.id) != b.GetTexture(p.id)) return false;
                break;
        }
    }
    return true;
}

// The outline of the box's corners on the view; the whole view when a corner lies behind the eye, where
// the projection folds over.
GlDrawList::ViewRect GlDrawList::ViewRect::Of(const Bounds& box, const Mat4& viewProjection) {
    ViewRect rect{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
        const Vec4 clip = viewProjection * Vec4(box.center + sign * box.extents, 1);
        if (!(clip.w > 1e-6f)) return ViewRect{};
        const Vec2 ndc = Vec2(clip) / clip.w;
        rect.min = glm::min(rect.min, ndc);
        rect.max = glm::max(rect.max, ndc);
    }
    return rect;
}

// Touching counts as meeting: the rasteriser may fill a pixel on the shared edge for both.
bool GlDrawList::ViewRect::Meets(const ViewRect& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y;
}

void GlDrawList::ViewRect::Take(const ViewRect& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
}

}  // namespace engine
