#include "engine/backend/gl/GlResourcePreparer.h"

namespace engine {

void GlResourcePreparer::Prepare(const RenderLists& lists, PreparationLap::Clock::time_point deadline) {
    // Without a deadline no frame waits on this one, so a program's build is waited for.
    waitForBuilds = deadline == PreparationLap::Clock::time_point::max();
    // Entries of renderers long gone pile up as objects come and go; starting afresh costs one full lap.
    if (ready.size() > 2 * lists.renderers.size() + kReadyKeptBeyondTwiceTheList) ready.clear();
    rendererLap.Walk(lists.renderers, deadline,
                     [this](const MeshRenderer& renderer) { return PrepareRenderer(renderer); });
    if (PreparationLap::Clock::now() > deadline) return;
    const bool laidOut = labelLap.Walk(lists.texts, deadline, [this, deadline](const TextMesh& text) {
        return labels.Prepare(text, deadline) ? PreparationLap::Step::Made : PreparationLap::Step::Unfinished;
    });
    // The atlas pages go up once the labels listed now are laid out, not after every glyph.
    if (laidOut) labels.UploadPages();
    if (labelLap.Resting(lists.texts.size()) && PreparationLap::Clock::now() < deadline)
        labels.PrepareCommonGlyphs(deadline);
}

PreparationLap::Step GlResourcePreparer::PrepareRenderer(const MeshRenderer& renderer) {
    const std::vector<std::shared_ptr<Material>>& materials = renderer.SharedMaterials();
    const ReadyFor now{renderer.GetMesh(), materials.empty() ? nullptr : materials.front().get()};
    const auto found = ready.find(renderer.InstanceId());
    if (found != ready.end() && found->second == now) return PreparationLap::Step::Ready;
    if (!MakeRenderer(renderer)) return PreparationLap::Step::Unfinished;
    if (now.mesh) ready.insert_or_assign(renderer.InstanceId(), now);
    return PreparationLap::Step::Made;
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
