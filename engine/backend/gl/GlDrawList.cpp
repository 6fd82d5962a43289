#include "engine/backend/gl/GlDrawList.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Node.h"

namespace engine {

void GlDrawList::Collect(const std::vector<CullingCandidates::Entry>& candidates, const Frustum& frustum,
                         uint32_t cullingMask) {
    seen.clear();
    // Room for every candidate, made when the list grows rather than in a frame that happens to see more
    // than any before.
    if (seen.capacity() < candidates.size()) {
        seen.reserve(candidates.size());
        instanceable.reserve(candidates.size());
        opaque.reserve(candidates.size());
        transparent.reserve(candidates.size());
        instances.reserve(candidates.size());
    }
    for (const CullingCandidates::Entry& c : candidates)
        if ((cullingMask & c.layerBit) && frustum.Intersects(c.bounds)) seen.push_back(c.renderer);
}

void GlDrawList::Build(GlProgramCache& programs, const CameraView& view) {
    opaque.clear();
    transparent.clear();
    instanceable.clear();
    instances.clear();
    for (const MeshRenderer* r : seen) {
        if (!r->IsActiveAndEnabled()) continue;
        const uint32_t indexLimit = r->drawnIndices ? r->drawnIndices(*r, view.position) : Item::kWholeMesh;
        if (indexLimit < 3) continue;  // not one whole triangle
        const Vec3 offset = r->WorldBounds().center - view.position;
        const float distance = glm::dot(offset, offset);
        for (const auto& material : r->SharedMaterials()) {
            if (!material || !material->GetShader()) continue;
            if (material->instancing && material->GetShader()->SupportsInstancing() &&
                indexLimit == Item::kWholeMesh) {
                instanceable.push_back({r, material.get(), r->GetMesh(), distance});
                continue;
            }
            Item item{r, material.get(), &programs.Get(material->GetShader()), material->Queue(), distance};
            item.indexLimit = indexLimit;
            Add(item);
        }
    }
    AddInstanced(programs);
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        return std::tie(a.queue, a.program, a.material) < std::tie(b.queue, b.program, b.material);
    });
    std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
    });
}

void GlDrawList::Add(const Item& item) {
    (item.material->Transparent() ? transparent : opaque).push_back(item);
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
        Add({first.renderer, first.material, &programs.Get(shader), first.material->Queue(), first.distance});
        return;
    }
    GlProgram& program = programs.Get(shader, true);
    const float nearest = batch.back().distance;
    const auto start = static_cast<uint32_t>(instances.size());
    for (const Candidate& c : batch) {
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
    Add({first.renderer, first.material, &program, first.material->Queue(), nearest, start,
         static_cast<uint32_t>(batch.size())});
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

}  // namespace engine
