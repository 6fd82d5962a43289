#include "app/scale/ModelMerger.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <limits>

#include "app/scale/PlaySound.h"
#include "app/scale/ScalerObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"
#include "engine/render/Shader.h"

namespace app {

namespace {

// A sphere narrower than this share of its model's extent is joined with the coarse sphere, one narrower
// than the second share with the coarsest; a cylinder thinner than the third (a stick or a bond) with the
// coarse cylinder. Parts that small never cover enough of the view for more facets to show: even the beads
// of a filament, a third of its width, are a few dozen pixels across where the filament fills the view.
constexpr float kSmallPartShare = 0.4f;
constexpr float kSpeckShare = 0.04f;
constexpr float kStickShare = 0.1f;
// The built-in sphere's radius, and the share of it that its facets (and the coarse sphere's) never come
// nearer the centre than.
constexpr float kSphereRadius = 0.5f;
constexpr float kInscribed = 0.94f;

const std::shared_ptr<engine::Mesh>& CoarseSphere() {
    static const std::shared_ptr<engine::Mesh> sphere = engine::MakeSphere(12, 8);
    return sphere;
}

const std::shared_ptr<engine::Mesh>& CoarsestSphere() {
    static const std::shared_ptr<engine::Mesh> sphere = engine::MakeSphere(10, 6);
    return sphere;
}

const std::shared_ptr<engine::Mesh>& CoarseCylinder() {
    static const std::shared_ptr<engine::Mesh> cylinder = engine::MakeCylinder(8);
    return cylinder;
}

// What a node's components do to the joining of its subtree.
enum class Motion { Still, Animated, Unknown };

Motion MotionOf(const engine::Node& node) {
    Motion motion = Motion::Still;
    for (const engine::Component* c : node.Components()) {
        if (dynamic_cast<const engine::MeshHolder*>(c) || dynamic_cast<const engine::MeshRenderer*>(c) ||
            dynamic_cast<const engine::AudioSource*>(c) || dynamic_cast<const PlaySound*>(c))
            continue;
        if (!dynamic_cast<const engine::Animator*>(c)) return Motion::Unknown;
        motion = Motion::Animated;
    }
    return motion;
}

engine::Mesh* MeshOf(const engine::Node& node) {
    const auto* holder = node.GetComponent<engine::MeshHolder>();
    return holder ? holder->GetMesh().get() : nullptr;
}

// What a part's own material gives each of its vertices when parts of alike materials join: the colour
// (multiplied into the vertex colour) and the highlight's strength and sharpness (added through the second
// UV). Parts of one material give nothing: the joined mesh draws with that material as it is.
struct Surface {
    engine::Color tint = engine::Color::White();
    engine::Vec2 highlight{0};
};

// Appends `part` moved by `m`, keeping the attributes of the joined mesh in step whatever the part has.
void Append(engine::Mesh& into, const engine::Mesh& part, const engine::Mat4& m, const Surface& surface) {
    const auto base = static_cast<uint32_t>(into.positions.size());
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(m));
    for (size_t i = 0; i < part.positions.size(); ++i) {
        into.positions.push_back(engine::Vec3(m * engine::Vec4(part.positions[i], 1)));
        const engine::Vec3 n =
            i < part.normals.size() ? normalMatrix * part.normals[i] : engine::Vec3(0, 1, 0);
        into.normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : n);
        into.uv0.push_back(i < part.uv0.size() ? part.uv0[i] : engine::Vec2(0));
        into.uv1.push_back((i < part.uv1.size() ? part.uv1[i] : engine::Vec2(0)) + surface.highlight);
        const engine::Color c = i < part.colors.size() ? part.colors[i] : engine::Color::White();
        into.colors.push_back({c.r * surface.tint.r, c.g * surface.tint.g, c.b * surface.tint.b, c.a});
    }
    // A mirroring transform turns the triangles inside out unless their winding turns with it.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        into.indices.push_back(base + part.indices[i]);
        into.indices.push_back(base + part.indices[mirrored ? i + 2 : i + 1]);
        into.indices.push_back(base + part.indices[mirrored ? i + 1 : i + 2]);
    }
}

// The size along the widest axis of the box around `box` moved by `m`.
float WidestAfter(const engine::Bounds& box, const engine::Mat4& m) {
    float widest = 0;
    for (int axis = 0; axis < 3; ++axis)
        widest = std::max(widest,
                          2 * (std::abs(m[0][axis]) * box.extents.x + std::abs(m[1][axis]) * box.extents.y +
                               std::abs(m[2][axis]) * box.extents.z));
    return widest;
}

// A sphere part of a joined mesh: the transform from the joined mesh back to the unit sphere's space, and
// the triangles it added.
struct Ball {
    engine::Mat4 toSphere;
    engine::Vec3 centre;
    float reach;  // the largest radius, in the joined mesh's space
    size_t firstTriangle, endTriangle;
};

// The mesh a part joins with: small spheres and thin cylinders with fewer facets, `toRecord` taking the part
// into its model's space.
const engine::Mesh& JoinedShape(const engine::Mesh& mesh, const engine::Mat4& toRecord, float modelSize) {
    if (mesh.positions.empty()) return mesh;
    if (&mesh == engine::BuiltinMesh("Sphere").get()) {
        const float size = WidestAfter(mesh.bounds, toRecord);
        if (size < kSpeckShare * modelSize) return *CoarsestSphere();
        return size < kSmallPartShare * modelSize ? *CoarseSphere() : mesh;
    }
    if (&mesh == engine::BuiltinMesh("Cylinder").get()) {
        // Across its round side: the unit cylinder's radial axes are x and z.
        const float girth =
            std::max(glm::length(engine::Vec3(toRecord[0])), glm::length(engine::Vec3(toRecord[2])));
        return girth < kStickShare * modelSize ? *CoarseCylinder() : mesh;
    }
    return mesh;
}

Ball BallOf(const engine::Mat4& m, size_t firstTriangle, size_t endTriangle) {
    const float widest = std::max(
        {glm::length(engine::Vec3(m[0])), glm::length(engine::Vec3(m[1])), glm::length(engine::Vec3(m[2]))});
    return {glm::inverse(m), engine::Vec3(m[3]), kSphereRadius * widest, firstTriangle, endTriangle};
}

bool Inside(const Ball& ball, engine::Vec3 point) {
    if (glm::distance(point, ball.centre) > ball.reach) return false;
    return glm::length(engine::Vec3(ball.toSphere * engine::Vec4(point, 1))) < kSphereRadius * kInscribed;
}

// Drops the triangles that lie wholly inside another ball of the mesh: an opaque ball hides them from
// every side. The balls of molecules and nuclei crowd into each other, so this is a large share of them.
void DropBuried(engine::Mesh& mesh, const std::vector<Ball>& balls) {
    std::vector<uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (size_t t = 0; 3 * t + 2 < mesh.indices.size(); ++t) {
        const uint32_t* corner = &mesh.indices[3 * t];
        const bool buried = std::any_of(balls.begin(), balls.end(), [&](const Ball& ball) {
            if (t >= ball.firstTriangle && t < ball.endTriangle) return false;
            return Inside(ball, mesh.positions[corner[0]]) && Inside(ball, mesh.positions[corner[1]]) &&
                   Inside(ball, mesh.positions[corner[2]]);
        });
        if (!buried) kept.insert(kept.end(), corner, corner + 3);
    }
    mesh.indices = std::move(kept);
}

const engine::PropertyId& ColorId() {
    static const engine::PropertyId id("_Color");
    return id;
}
const engine::PropertyId& SpecularId() {
    static const engine::PropertyId id("_Specular");
    return id;
}
const engine::PropertyId& GlossId() {
    static const engine::PropertyId id("_Gloss");
    return id;
}

// Whether what lies inside a part of this material is hidden: it writes depth and lets nothing through.
bool Opaque(const engine::Material& material) {
    return material.GetShader() && material.GetShader()->depthWrite && material.GetColor(ColorId()).a >= 1;
}

bool SameValue(const engine::Material& a, const engine::Material& b, const engine::ShaderProperty& p) {
    switch (p.type) {
        case engine::PropertyType::Float:
            return a.GetFloat(p.id) == b.GetFloat(p.id);
        case engine::PropertyType::Color:
            return a.GetColor(p.id) == b.GetColor(p.id);
        case engine::PropertyType::Texture:
            return a.GetTexture(p.id) == b.GetTexture(p.id);
    }
    return false;
}

// Lit surfaces take their colour from the vertex colour too and add the second UV to their highlight, so
// two of their materials that differ only there (a ship's hull, deck and funnels) can draw as one. The
// colour's alpha stays a material's: it decides what the joined mesh hides and how it blends.
bool Alike(const engine::Material& a, const engine::Material& b) {
    if (&a == &b) return true;
    const std::shared_ptr<engine::Shader>& shader = a.GetShader();
    if (!shader || shader != b.GetShader() || a.Queue() != b.Queue() || a.instancing || b.instancing)
        return false;
    if (!shader->HasProperty(ColorId()) || !shader->HasProperty(SpecularId()) ||
        !shader->HasProperty(GlossId()))
        return false;
    if (a.GetColor(ColorId()).a != b.GetColor(ColorId()).a) return false;
    return std::all_of(
        shader->properties.begin(), shader->properties.end(), [&](const engine::ShaderProperty& p) {
            return p.id == ColorId() || p.id == SpecularId() || p.id == GlossId() || SameValue(a, b, p);
        });
}

Surface SurfaceOf(const engine::Material& material) {
    const engine::Color c = material.GetColor(ColorId());
    return {{c.r, c.g, c.b, 1}, {material.GetFloat(SpecularId()), material.GetFloat(GlossId())}};
}

// The material a group of alike materials draws with: theirs, with the colour and highlight left to the
// vertices.
std::shared_ptr<engine::Material> LeavingSurfaceToVertices(const engine::Material& first) {
    auto material = std::make_shared<engine::Material>(first);
    material->SetColor(ColorId(), {1, 1, 1, first.GetColor(ColorId()).a});
    material->SetFloat(SpecularId(), 0);
    material->SetFloat(GlossId(), 0);
    return material;
}

void DropUnused(engine::Mesh& mesh) {
    const auto unused = [](const auto& values, auto fill) {
        return std::all_of(values.begin(), values.end(), [&](const auto& v) { return v == fill; });
    };
    if (unused(mesh.uv1, engine::Vec2(0))) mesh.uv1.clear();
    if (unused(mesh.colors, engine::Color::White())) mesh.colors.clear();
}

}  // namespace

void ModelMerger::Merge(engine::World& world, engine::Node& record, const std::string& model) {
    std::vector<Part> parts;
    for (engine::Node* child : record.Children())
        CollectRigid(*child, record, parts);
    auto found = joined.find(model);
    if (found == joined.end()) found = joined.emplace(model, Build(record, parts)).first;
    Strip(world, record, parts, found->second);
    for (const Group& group : found->second) {
        engine::Node& node = world.CreateNode(group.material->name.empty() ? "Joined" : group.material->name,
                                              &Follow(record, group.moverPath));
        node.SetLayer(group.layer);
        node.AddComponent<engine::MeshHolder>()->SetMesh(group.mesh);
        node.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(group.material);
    }
    DropIdleChildren(world, record);
}

void ModelMerger::CollectRigid(engine::Node& node, engine::Node& mover, std::vector<Part>& parts) {
    if (!node.ActiveSelf()) return;
    const Motion motion = MotionOf(node);
    if (motion == Motion::Unknown) return;
    engine::Node& movesWith = motion == Motion::Animated ? node : mover;
    auto* renderer = node.GetComponent<engine::MeshRenderer>();
    if (renderer && MeshOf(node) && renderer->SharedMaterials().size() == 1 && renderer->SharedMaterial())
        parts.push_back({&node, renderer, &movesWith});
    for (engine::Node* child : node.Children())
        CollectRigid(*child, movesWith, parts);
}

bool ModelMerger::SameGroup(const Part& a, const Part& b) {
    return a.mover == b.mover && a.node->Layer() == b.node->Layer() &&
           Alike(*a.renderer->SharedMaterial(), *b.renderer->SharedMaterial());
}

std::vector<std::shared_ptr<engine::Material>> ModelMerger::SourcesOf(const std::vector<Part>& parts,
                                                                      const Part& first) {
    std::vector<std::shared_ptr<engine::Material>> sources;
    for (const Part& p : parts) {
        const std::shared_ptr<engine::Material>& material = p.renderer->SharedMaterial();
        if (SameGroup(p, first) && std::count(sources.begin(), sources.end(), material) == 0)
            sources.push_back(material);
    }
    return sources;
}

std::vector<size_t> ModelMerger::PathFrom(const engine::Node& record, const engine::Node& node) {
    std::vector<size_t> path;
    for (const engine::Node* n = &node; n != &record; n = n->Parent()) {
        const auto& siblings = n->Parent()->Children();
        path.push_back(
            static_cast<size_t>(std::find(siblings.begin(), siblings.end(), n) - siblings.begin()));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

engine::Node& ModelMerger::Follow(engine::Node& record, const std::vector<size_t>& path) {
    engine::Node* node = &record;
    for (size_t index : path)
        node = node->Children()[index];
    return *node;
}

std::vector<ModelMerger::Group> ModelMerger::Build(const engine::Node& record,
                                                   const std::vector<Part>& parts) {
    const engine::Mat4 toRecord = glm::inverse(record.LocalToWorld());
    engine::Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const Part& part : parts) {
        const engine::Mat4 m = toRecord * part.node->LocalToWorld();
        const engine::Bounds& box = MeshOf(*part.node)->bounds;
        const engine::Vec3 centre(m * engine::Vec4(box.center, 1));
        const engine::Vec3 half(WidestAfter(box, m) / 2);
        low = glm::min(low, centre - half);
        high = glm::max(high, centre + half);
    }
    const engine::Vec3 span = high - low;
    const float modelSize = parts.empty() ? 0 : std::max({span.x, span.y, span.z});

    std::vector<Group> groups;
    for (const Part& part : parts) {
        const auto same = [&](const Part& p) { return SameGroup(p, part); };
        // A group is made at its first part, and only when it joins more than one.
        if (std::find_if(parts.data(), &part, same) != &part ||
            std::count_if(parts.begin(), parts.end(), same) < 2)
            continue;
        Group group{SourcesOf(parts, part), nullptr, part.node->Layer(), PathFrom(record, *part.mover),
                    std::make_shared<engine::Mesh>()};
        const bool oneMaterial = group.sources.size() == 1;
        group.material =
            oneMaterial ? group.sources.front() : LeavingSurfaceToVertices(*group.sources.front());
        const engine::Mat4 toMover = glm::inverse(part.mover->LocalToWorld());
        std::vector<Ball> balls;
        for (const Part& p : parts) {
            if (!same(p)) continue;
            const engine::Mat4 m = toMover * p.node->LocalToWorld();
            const engine::Mesh* mesh = MeshOf(*p.node);
            const bool sphere = mesh == engine::BuiltinMesh("Sphere").get();
            const size_t first = group.mesh->TriangleCount();
            const Surface surface = oneMaterial ? Surface{} : SurfaceOf(*p.renderer->SharedMaterial());
            Append(*group.mesh, JoinedShape(*mesh, toRecord * p.node->LocalToWorld(), modelSize), m, surface);
            if (sphere) balls.push_back(BallOf(m, first, group.mesh->TriangleCount()));
        }
        if (Opaque(*group.material)) DropBuried(*group.mesh, balls);
        DropUnused(*group.mesh);
        group.mesh->RecalculateBounds();
        group.mesh->MarkChanged();
        groups.push_back(std::move(group));
    }
    return groups;
}

void ModelMerger::Strip(engine::World& world, engine::Node& record, const std::vector<Part>& parts,
                        const std::vector<Group>& groups) {
    for (const Part& part : parts) {
        const bool joinedPart = std::any_of(groups.begin(), groups.end(), [&](const Group& g) {
            return std::count(g.sources.begin(), g.sources.end(), part.renderer->SharedMaterial()) > 0 &&
                   g.layer == part.node->Layer() && &Follow(record, g.moverPath) == part.mover;
        });
        if (!joinedPart) continue;
        world.DestroyNow(*part.renderer);
        world.DestroyNow(*part.node->GetComponent<engine::MeshHolder>());
    }
}

// From the last child back: dropping one leaves the places of those before it as they were.
void ModelMerger::DropIdleChildren(engine::World& world, engine::Node& node) {
    for (size_t i = node.ChildCount(); i-- > 0;)
        DropIdle(world, *node.Child(i));
}

// Walks what CollectRigid walks: a subtree some other component moves may be rearranged by it at any time.
void ModelMerger::DropIdle(engine::World& world, engine::Node& node) {
    if (!node.ActiveSelf() || MotionOf(node) == Motion::Unknown) return;
    DropIdleChildren(world, node);
    if (Idle(node)) world.DestroyNow(node);
}

bool ModelMerger::Idle(const engine::Node& node) {
    // Every reference to a node shares its life token with it.
    const bool referred = node.Life().use_count() > 1;
    return node.Components().empty() && node.Children().empty() && node.CompareTag("Untagged") && !referred &&
           !ScalerObject::IsAnchor(node);
}

}  // namespace app
