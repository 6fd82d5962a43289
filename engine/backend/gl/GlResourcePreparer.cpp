#include "engine/backend/gl/GlResourcePreparer.h"

namespace engine {

void GlResourcePreparer::Prepare(const RenderLists& lists, PreparationLap::Clock::time_point deadline) {
    rendererLap.Walk(lists.renderers, deadline, [this](const MeshRenderer& renderer) {
        PrepareRenderer(renderer);
        return true;
    });
    if (PreparationLap::Clock::now() > deadline) return;
    const bool laidOut = labelLap.Walk(lists.texts, deadline, [this, deadline](const TextMesh& text) {
        return labels.Prepare(text, deadline);
    });
    // The atlas pages go up once the labels listed now are laid out, not after every glyph.
    if (laidOut) labels.UploadPages();
    if (labelLap.Resting(lists.texts.size()) && PreparationLap::Clock::now() < deadline)
        labels.PrepareCommonGlyphs(deadline);
}

void GlResourcePreparer::PrepareRenderer(const MeshRenderer& renderer) {
    const GlMesh* mesh = meshes.Prepare(renderer);
    if (!mesh) return;
    for (const std::shared_ptr<Material>& material : renderer.SharedMaterials()) {
        if (!material || !material->GetShader()) continue;
        const std::shared_ptr<Shader>& shader = material->GetShader();
        // A material drawn instanced still draws alone when no other shares its batch.
        rehearsal.Rehearse(*mesh, PrepareProgram(shader, *material, false), *material);
        if (!material->instancing || !shader->SupportsInstancing()) continue;
        PrepareProgram(shader, *material, true);
        meshes.PrepareInstanced(*mesh);
    }
}

GlProgram& GlResourcePreparer::PrepareProgram(const std::shared_ptr<Shader>& shader, const Material& material,
                                              bool instanced) {
    GlProgram& program = programs.Get(shader, instanced);
    for (const GlProgram::Parameter& p : program.Parameters())
        if (p.type == PropertyType::Texture) textures.Prepare(material.GetTexture(p.id));
    return program;
}

}  // namespace engine
