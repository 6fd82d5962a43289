// The rigid parts of a catalog model joined by material: what is joined and what stays apart, the joined
// mesh standing where its parts stood and moving with their animator, and the joined meshes shared by every
// record of the model.
#include "app/scale/ModelMerger.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <vector>

#include "AppTestWorld.h"
#include "app/visuals/OrbitBody.h"
#include "app/visuals/Wiggler.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/render/Animator.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace app {
namespace {

class ModelMergerTest : public testing::AppTestWorld {
  protected:
    engine::Node& Part(engine::Node& parent, const char* name, const char* mesh,
                       const std::shared_ptr<engine::Material>& material, engine::Vec3 position,
                       engine::Vec3 scale) {
        engine::Node& node = world->CreateNode(name, &parent);
        node.SetLocalPosition(position);
        node.SetLocalScale(scale);
        node.AddComponent<engine::MeshHolder>()->SetMesh(engine::BuiltinMesh(mesh));
        node.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return node;
    }

    // A model that sounds when looked at, of three small atoms and a large shell in one material, a base in
    // another, a wheel its animator turns with two atoms on it, and a wiggling stalk with two more.
    engine::Node& Record(const char* name) {
        engine::Node& record = world->CreateNode(name);
        engine::Node& model = world->CreateNode("Molecule", &record);
        model.SetLocalPosition({0, 1, 0});
        model.AddComponent<engine::AudioSource>();
        for (float x : {-1.0f, 0.0f, 1.0f})
            Part(model, "Atom", "Sphere", atoms, {x, 0, 0}, engine::Vec3(0.2f));
        Part(model, "Shell", "Sphere", atoms, {0, 0, 0}, engine::Vec3(2.5f));
        Part(model, "Base", "Cube", base, {0, -1, 0}, {2, 0.1f, 1});
        engine::Node& wheel = world->CreateNode("Wheel", &model);
        wheel.AddComponent<engine::Animator>();
        for (float x : {-0.5f, 0.5f})
            Part(wheel, "Rider", "Sphere", atoms, {x, 2, 0}, engine::Vec3(0.2f));
        engine::Node& stalk = world->CreateNode("Stalk", &model);
        stalk.AddComponent<Wiggler>();
        for (float y : {1.0f, 1.5f})
            Part(stalk, "Bud", "Sphere", atoms, {0, y, 0}, engine::Vec3(0.2f));
        return record;
    }

    // The renderer joined below `parent`, or null.
    static engine::MeshRenderer* JoinedBelow(const engine::Node& record, const engine::Node& parent) {
        for (engine::MeshRenderer* r : Renderers(record))
            if (r->GetNode().Parent() == &parent) return r;
        return nullptr;
    }

    static std::vector<engine::MeshRenderer*> Renderers(const engine::Node& record) {
        return record.GetComponentsInChildren<engine::MeshRenderer>();
    }

    std::shared_ptr<engine::Material> atoms = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> base = std::make_shared<engine::Material>();
    ModelMerger merger;
};

TEST_F(ModelMergerTest, RigidPartsOfOneMaterialDrawAsOneAndTheRestStaysAsAuthored) {
    engine::Node& record = Record("Water");
    merger.Merge(*world, record, "test:water");

    // The joined atoms and shell, the lone base, the wheel's joined riders and the stalk's two buds.
    EXPECT_EQ(Renderers(record).size(), 5u);
    const engine::MeshRenderer* joined = JoinedBelow(record, record);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->SharedMaterial(), atoms);
    EXPECT_NE(record.FindChild("Molecule/Base")->GetComponent<engine::MeshRenderer>(), nullptr);
    // Anything but an animator, a mesh or a sound may move its subtree in its own way: it stays apart.
    EXPECT_NE(record.FindChild("Molecule/Stalk/Bud")->GetComponent<engine::MeshRenderer>(), nullptr);
    // The joined parts' nodes, left with nothing to carry, go.
    EXPECT_EQ(record.FindChild("Molecule/Atom"), nullptr);
    EXPECT_EQ(record.FindChild("Molecule/Shell"), nullptr);

    // The atoms are small beside the model and take the coarse sphere; the shell keeps every facet.
    const size_t full = engine::BuiltinMesh("Sphere")->TriangleCount();
    const size_t coarse = engine::MakeSphere(12, 8)->TriangleCount();
    EXPECT_EQ(joined->GetMesh()->TriangleCount(), 3 * coarse + full);
    // The joined mesh fills the box the shell filled: radius 1.25 about the model's centre.
    const engine::Bounds box = joined->WorldBounds();
    EXPECT_NEAR(box.center.y, 1, 1e-4);
    EXPECT_NEAR(box.extents.x, 1.25f, 1e-3);
}

TEST_F(ModelMergerTest, TheNodesAJoinLeavesEmptyGoUnlessSomethingStillFindsThem) {
    engine::Node& record = world->CreateNode("Clock");
    engine::Node& clock = world->CreateNode("Case", &record);
    for (const char* name : {"Cog", "Wheel"})
        Part(clock, name, "Sphere", atoms, {0, 0, 0}, engine::Vec3(0.2f));
    Part(world->CreateNode("Gears", &clock), "Cog", "Sphere", atoms, {1, 0, 0}, engine::Vec3(0.2f));
    engine::Node& pin = world->CreateNode("Pin", &clock);
    Part(pin, "Cog", "Sphere", atoms, {0, 1, 0}, engine::Vec3(0.2f));
    world->CreateNode("TextAnchor", &pin);
    Part(clock, "Face", "Sphere", atoms, {0, 0, 1}, engine::Vec3(0.5f)).SetTag("Measured");
    world->CreateNode("Spare", &clock).SetActive(false);
    engine::Node& hook = world->CreateNode("Hook", &clock);
    engine::Node& pendulum = world->CreateNode("Pendulum", &clock);
    pendulum.AddComponent<Wiggler>();
    world->CreateNode("Weight", &pendulum);
    Part(clock, "Dial", "Cube", base, {0, -1, 0}, engine::Vec3(1));
    world->CreateNode("Keeper", &record).AddComponent<OrbitBody>()->OrbitCircle = &hook;
    merger.Merge(*world, record, "test:clock");

    const struct {
        const char* name;
        const char* path;
        bool kept;
    } cases[] = {
        {"a joined part goes", "Case/Cog", false},
        {"a group all of whose parts were joined goes with them", "Case/Gears", false},
        {"an anchor looked up by name stays, and the group holding it", "Case/Pin/TextAnchor", true},
        {"a joined part with a tag stays", "Case/Face", true},
        {"an inactive node stays", "Case/Spare", true},
        {"a node a component refers to stays", "Case/Hook", true},
        {"an empty node below a component that moves its subtree stays", "Case/Pendulum/Weight", true},
        {"a part drawn by itself stays", "Case/Dial", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(record.FindChild(c.path) != nullptr, c.kept);
    }
    EXPECT_EQ(record.FindChild("Case/Pin/Cog"), nullptr);
    EXPECT_EQ(record.FindChild("Keeper/Hook"), nullptr);

    // A model joined whole leaves the record carrying its joined mesh alone.
    engine::Node& beads = world->CreateNode("Beads");
    engine::Node& strand = world->CreateNode("Strand", &beads);
    for (float x : {-1.0f, 0.0f, 1.0f})
        Part(world->CreateNode("Link", &strand), "Bead", "Sphere", atoms, {x, 0, 0}, engine::Vec3(0.3f));
    merger.Merge(*world, beads, "test:beads");
    ASSERT_EQ(beads.ChildCount(), 1u);
    EXPECT_NE(beads.Child(0)->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(beads.Child(0)->ChildCount(), 0u);
}

TEST_F(ModelMergerTest, PartsBelowAnAnimatorJoinBelowItAndMoveWithIt) {
    engine::Node& record = Record("Water");
    merger.Merge(*world, record, "test:water");
    engine::Node& wheel = *record.FindChild("Molecule/Wheel");
    const engine::MeshRenderer* riders = JoinedBelow(record, wheel);
    ASSERT_NE(riders, nullptr);
    EXPECT_EQ(record.FindChild("Molecule/Wheel/Rider"), nullptr);
    // The riders stand at x = ±0.5, 2 above the wheel, which stands with the model 1 above the record.
    EXPECT_NEAR(riders->WorldBounds().center.y, 3, 1e-4);
    EXPECT_NEAR(riders->WorldBounds().extents.x, 0.6f, 1e-3);

    // Where the animator takes the wheel, the riders go.
    wheel.SetLocalPosition({4, 0, 0});
    EXPECT_NEAR(riders->WorldBounds().center.x, 4, 1e-4);
    EXPECT_NEAR(riders->WorldBounds().center.y, 3, 1e-4);
}

TEST_F(ModelMergerTest, WhatAnOpaqueBallBuriesIsLeftOutAndTheRestKeepsEveryTriangle) {
    const auto opaque = std::make_shared<engine::Material>(std::make_shared<engine::Shader>());
    auto glass = std::make_shared<engine::Material>(*opaque);
    glass->SetColor("_Color", {1, 1, 1, 0.5f});
    const size_t sphere = engine::BuiltinMesh("Sphere")->TriangleCount();
    const struct {
        const char* name;
        std::shared_ptr<engine::Material> material;
        engine::Vec3 innerAt;
        size_t triangles;
    } cases[] = {
        {"a ball wholly inside another disappears", opaque, {0.2f, 0, 0}, sphere},
        {"a ball half out keeps the half that shows, and the outer ball loses what the ball covers",
         opaque,
         {0.9f, 0, 0},
         0},
        {"through a material that lets light through, everything shows", glass, {0.2f, 0, 0}, 2 * sphere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node& record = world->CreateNode(c.name);
        Part(record, "Outer", "Sphere", c.material, {0, 0, 0}, engine::Vec3(2));
        Part(record, "Inner", "Sphere", c.material, c.innerAt, engine::Vec3(1));
        merger.Merge(*world, record, c.name);
        const std::vector<engine::MeshRenderer*> renderers = Renderers(record);
        ASSERT_EQ(renderers.size(), 1u);
        const size_t kept = renderers[0]->GetMesh()->TriangleCount();
        if (c.triangles > 0) {
            EXPECT_EQ(kept, c.triangles);
        } else {
            EXPECT_GT(kept, sphere);
            EXPECT_LT(kept, 2 * sphere);
        }
    }
}

TEST_F(ModelMergerTest, TheSmallerASphereOrTheThinnerACylinderBesideItsModelTheFewerItsFacets) {
    const struct {
        const char* name;
        const char* mesh;
        engine::Vec3 scale;  // of two such parts, in a model one unit wide
        size_t triangles;    // of each
    } cases[] = {
        {"a speck of a sphere", "Sphere", engine::Vec3(0.03f), engine::MakeSphere(10, 6)->TriangleCount()},
        {"a small sphere", "Sphere", engine::Vec3(0.1f), engine::MakeSphere(12, 8)->TriangleCount()},
        {"a large sphere", "Sphere", engine::Vec3(0.5f), engine::BuiltinMesh("Sphere")->TriangleCount()},
        {"a thin stick", "Cylinder", {0.05f, 0.6f, 0.05f}, engine::MakeCylinder(8)->TriangleCount()},
        {"a thick cylinder",
         "Cylinder",
         {0.3f, 0.3f, 0.3f},
         engine::BuiltinMesh("Cylinder")->TriangleCount()},
    };
    const auto glass = std::make_shared<engine::Material>(std::make_shared<engine::Shader>());
    glass->SetColor("_Color", {1, 1, 1, 0.5f});  // nothing is buried behind it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node& record = world->CreateNode(c.name);
        Part(record, "Frame", "Cube", base, {0, 0, 0}, engine::Vec3(1));
        for (float x : {-0.2f, 0.2f})
            Part(record, "Part", c.mesh, glass, {x, 0, 0}, c.scale);
        merger.Merge(*world, record, c.name);
        const std::vector<engine::MeshRenderer*> renderers = Renderers(record);
        const auto joined =
            std::find_if(renderers.begin(), renderers.end(),
                         [&](const engine::MeshRenderer* r) { return r->SharedMaterial() == glass; });
        ASSERT_NE(joined, renderers.end());
        EXPECT_EQ((*joined)->GetMesh()->TriangleCount(), 2 * c.triangles);
    }
}

TEST_F(ModelMergerTest, EveryRecordOfAModelSharesTheJoinedMeshAndKeepsItsOwnRenderer) {
    engine::Node& first = Record("First");
    engine::Node& second = Record("Second");
    merger.Merge(*world, first, "test:water");
    merger.Merge(*world, second, "test:water");
    engine::MeshRenderer* a = JoinedBelow(first, first);
    engine::MeshRenderer* b = JoinedBelow(second, second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetMesh(), b->GetMesh());
    // A fade written into one record's own material leaves the other alone.
    a->Material()->SetFloat("_Fade", 0.25f);
    EXPECT_FLOAT_EQ(b->Material()->GetFloat("_Fade"), atoms->GetFloat("_Fade"));
}

TEST_F(ModelMergerTest, LitPartsThatDifferOnlyInColourAndHighlightDrawAsOneWithTheirSurfacesInTheVertices) {
    auto lit = std::make_shared<engine::Shader>();
    const auto declare = [&](const char* name, engine::PropertyType type, float value) {
        engine::ShaderProperty p;
        p.id = engine::PropertyId(name);
        p.type = type;
        p.defaultFloat = value;
        lit->properties.push_back(p);
    };
    declare("_Color", engine::PropertyType::Color, 0);
    declare("_Specular", engine::PropertyType::Float, 0);
    declare("_Gloss", engine::PropertyType::Float, 24);
    declare("_Emission", engine::PropertyType::Color, 0);
    const auto paint = [&](engine::Color color, float specular) {
        auto material = std::make_shared<engine::Material>(lit);
        material->SetColor("_Color", color);
        material->SetFloat("_Specular", specular);
        return material;
    };
    const auto hull = paint({0.5f, 0.1f, 0.1f, 1}, 0.4f);
    const auto deck = paint({0.9f, 0.9f, 0.8f, 1}, 0);
    // What the vertices cannot carry keeps a part apart: light of its own, or letting light through.
    const auto lamp = paint({1, 1, 1, 1}, 0);
    lamp->SetColor("_Emission", {1, 1, 0, 1});
    const auto glass = paint({1, 1, 1, 0.5f}, 0);
    engine::Node& record = world->CreateNode("Ship");
    engine::Node& model = world->CreateNode("Liner", &record);
    Part(model, "Hull", "Cube", hull, {0, 0, 0}, {4, 1, 1});
    Part(model, "Deck", "Cube", deck, {0, 0.6f, 0}, {4, 0.2f, 1});
    Part(model, "Lamp", "Cube", lamp, {0, 1, 0}, engine::Vec3(0.1f));
    Part(model, "Window", "Cube", glass, {1, 0.3f, 0.5f}, engine::Vec3(0.2f));
    merger.Merge(*world, record, "test:ship");

    EXPECT_EQ(Renderers(record).size(), 3u);
    EXPECT_NE(model.FindChild("Lamp")->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_NE(model.FindChild("Window")->GetComponent<engine::MeshRenderer>(), nullptr);
    const engine::MeshRenderer* joined = JoinedBelow(record, record);
    ASSERT_NE(joined, nullptr);
    ASSERT_NE(joined->GetMesh(), nullptr);
    // The joined material leaves colour and highlight to the vertices; the parts' own assets are untouched.
    const engine::Material& drawn = *joined->SharedMaterial();
    EXPECT_TRUE(drawn.GetColor("_Color") == engine::Color::White());
    EXPECT_EQ(drawn.GetFloat("_Specular"), 0);
    EXPECT_EQ(drawn.GetFloat("_Gloss"), 0);
    EXPECT_EQ(hull->GetFloat("_Specular"), 0.4f);
    const engine::Mesh& mesh = *joined->GetMesh();
    const size_t cube = engine::BuiltinMesh("Cube")->positions.size();
    ASSERT_EQ(mesh.positions.size(), 2 * cube);
    ASSERT_EQ(mesh.colors.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uv1.size(), mesh.positions.size());
    const struct {
        const char* name;
        size_t vertex;
        engine::Color color;
        engine::Vec2 highlight;
    } surfaces[] = {
        {"the hull's vertices carry its red and its highlight", 0, {0.5f, 0.1f, 0.1f, 1}, {0.4f, 24}},
        {"the deck's vertices carry its white and no highlight", cube, {0.9f, 0.9f, 0.8f, 1}, {0, 24}},
    };
    for (const auto& c : surfaces) {
        SCOPED_TRACE(c.name);
        for (size_t i = c.vertex; i < c.vertex + cube; ++i) {
            EXPECT_TRUE(mesh.colors[i] == c.color);
            EXPECT_EQ(mesh.uv1[i], c.highlight);
        }
    }
}

TEST_F(ModelMergerTest, AMirroredPartStillFacesOutward) {
    engine::Node& record = world->CreateNode("Mirror");
    for (float x : {-1.0f, 1.0f})
        Part(record, "Half", "Sphere", atoms, {x, 0, 0}, {-0.2f, 0.2f, 0.2f});
    merger.Merge(*world, record, "test:mirror");
    const std::vector<engine::MeshRenderer*> renderers = Renderers(record);
    ASSERT_EQ(renderers.size(), 1u);
    const engine::Mesh& mesh = *renderers[0]->GetMesh();
    int inward = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const engine::Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                           c = mesh.positions[mesh.indices[i + 2]];
        const engine::Vec3 centre(a.x < 0 ? -1 : 1, 0, 0);
        if (glm::dot(glm::cross(c - a, b - a), (a + b + c) / 3.0f - centre) < 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
}

}  // namespace
}  // namespace app
