#include "engine/backend/gl/GlResourcePreparer.h"

#include <algorithm>

#include "engine/render/RenderLists.h"

namespace engine {

void GlResourcePreparer::Prepare(RenderLists& lists, PreparationLap::Clock::time_point deadline) {
    // Without a deadline no frame waits on this one, so a program's build is waited for.
    waitForBuilds = deadline == PreparationLap::Clock::time_point::max();
    waitingOnABuild = false;
    // Entries of renderers long gone pile up as objects come and go; starting afresh costs a look at each.
    if (ready.size() >
        2 * std::max(lists.allRenderers.size(), lists.renderers.size()) + kReadyKeptBeyondTwiceTheList)
        ready.clear();
    // The enabled renderers first, as they are drawn next; then those switched off, so that an object hidden
    // now appears without its GPU copies being made in the frame that first shows it.
    if (!PrepareList(lists.renderers, lists.RenderersNotLookedAtFrom(), lookOverNext, deadline, lists,
                     &RenderLists::LookedAtRenderersUpTo))
        return;
    if (!PrepareList(lists.allRenderers, lists.AllRenderersNotLookedAtFrom(), lookOverAllNext, deadline,
                     lists, &RenderLists::LookedAtAllRenderersUpTo))
        return;
    const bool laidOut = labelLap.Walk(lists.texts, deadline, [this, deadline](const TextMesh& text) {
        return labels.Prepare(text, deadline);
    });
    // The atlas pages go up once the labels listed now are laid out, not after every glyph.
    if (laidOut) labels.UploadPages();
    if (labelLap.Resting(lists.texts.size()) && PreparationLap::Clock::now() < deadline)
        labels.PrepareCommonGlyphs(deadline);
}

bool GlResourcePreparer::PrepareList(const std::vector<MeshRenderer*>& renderers, size_t notLookedAtFrom,
                                     size_t& lookOver, PreparationLap::Clock::time_point deadline,
                                     RenderLists& lists, void (RenderLists::*lookedAtUpTo)(size_t)) {
    // Those listed since the last look first: objects fading in and out leave and rejoin the list all the
    // time, and only those that joined need a look.
    const size_t newcomers = renderers.size() - notLookedAtFrom;
    (lists.*lookedAtUpTo)(notLookedAtFrom +
                          PrepareRenderers(renderers, notLookedAtFrom, newcomers, deadline));
    if (PreparationLap::Clock::now() > deadline) return false;
    // Then the rest of the list, a slice a frame (all of it when nothing waits), so that a renderer given
    // another mesh or material while listed is made ready too.
    if (!renderers.empty()) {
        const size_t count =
            waitForBuilds ? renderers.size() : std::min(renderers.size(), kLookedOverPerFrame);
        lookOver %= renderers.size();
        lookOver = (lookOver + PrepareRenderers(renderers, lookOver, count, deadline)) % renderers.size();
    }
    return PreparationLap::Clock::now() <= deadline;
}

// Renderers found ready at a glance are passed over with the clock read only now and then: thousands of
// them then cost little more than the glances.
size_t GlResourcePreparer::PrepareRenderers(const std::vector<MeshRenderer*>& renderers, size_t from,
                                            size_t count, PreparationLap::Clock::time_point deadline) {
    size_t glancesSinceClock = 0;
    for (size_t done = 0; done < count; ++done) {
        const Step step = PrepareRenderer(*renderers[(from + done) % renderers.size()]);
        if (step == Step::Unfinished) {
            waitingOnABuild = true;
            return done;
        }
        if (step == Step::Ready && ++glancesSinceClock < kGlancesPerClockRead) continue;
        glancesSinceClock = 0;
        if (PreparationLap::Clock::now() > deadline) return done + 1;
    }
    return count;
}

GlResourcePreparer::Step GlResourcePreparer::PrepareRenderer(const MeshRenderer& renderer) {
    const std::vector<std::shared_ptr<Material>>& materials = renderer.SharedMaterials();
    const ReadyFor now{renderer.GetMesh(), materials.empty() ? nullptr : materials.front().get()};
    const auto found = ready.find(renderer.InstanceId());
    if (found != ready.end() && found->second == now) return Step::Ready;
    if (!MakeRenderer(renderer)) return Step::Unfinished;
    if (now.mesh) ready.insert_or_assign(renderer.InstanceId(), now);
    return Step::Made;
}

bool GlResourcePreparer::MakeRenderer(const MeshRenderer& renderer) {
    const GlMesh* mesh = meshes.Prepare(renderer);
    if (!mesh) return true;
    for (const std::shared_ptr<Material>& material : renderer.SharedMaterials()) {
        if (!material || !material->GetShader()) continue;
        const std::shared_ptr<Shader>& shader = material->GetShader();
        GlProgram* program = PrepareProgram(shader, *material, false);
        if (!program) return false;
        // A material that may be drawn instanced still draws alone when no other shares its batch.
        rehearsal.Rehearse(*mesh, *program, *material);
        if (!shader->SupportsInstancing()) continue;
        if (!PrepareProgram(shader, *material, true)) return false;
        meshes.PrepareInstanced(*mesh);
    }
    return true;
}

GlProgram* GlResourcePreparer::PrepareProgram(const std::shared_ptr<Shader>& shader, const Material& material,
                                              bool instanced) {
    GlProgram* program =
        waitForBuilds ? &programs.Get(shader, instanced) : programs.GetIfBuilt(shader, instanced);
    if (!program) return nullptr;
    for (const GlProgram::Parameter& p : program->Parameters())
        if (p.type == PropertyType::Texture) textures.Prepare(material.GetTexture(p.id));
    return program;
}

}  // namespace engine
