// The culling candidates kept from one request to the next must never show a box or a membership that the
// renderers no longer have: after each kind of change, the candidates are exactly the enabled renderers
// with meshes, each with the box it has now. Each change follows a request that kept the candidates, and
// some make one of their own in between, so that what is refreshed is what changed after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLists.h"
#include "tests/engine/EngineWorld.h"

using namespace engine;

namespace {

struct Scene {
    Node* parent;
    Node* child;
    MeshRenderer* renderer;
    MeshRenderer* other;
};

struct Change {
    const char* name;
    std::function<void(World&, Scene&)> apply;
};

const std::vector<Change> kChanges = {
    {"moving the parent moves the child's box",
     [](World&, Scene& s) {
         s.parent->SetLocalPosition({4, 0, 0});
     }},
    {"turning the parent turns the child's box",
     [](World&, Scene& s) {
         s.parent->SetLocalEulerAngles({0, 90, 0});
     }},
    {"scaling the child grows its box",
     [](World&, Scene& s) {
         s.child->SetLocalScale({1, 5, 1});
     }},
    {"a layer the renderer moves to is the one tested", [](World&, Scene& s) { s.child->SetLayer(7); }},
    {"a disabled renderer is no candidate", [](World&, Scene& s) { s.renderer->SetEnabled(false); }},
    {"the renderers below a deactivated node are no candidates",
     [](World&, Scene& s) { s.parent->SetActive(false); }},
    {"a node taken to another parent carries its box along",
     [](World&, Scene& s) { s.child->SetParent(&s.other->GetNode(), false); }},
    {"a renderer made later is a candidate",
     [](World& w, Scene&) {
         Node& n = w.CreateNode("late");
         n.SetLocalPosition({0, -3, 0});
         n.AddComponent<MeshHolder>()->SetMesh(BuiltinMesh("Sphere"));
         n.AddComponent<MeshRenderer>();
     }},
    {"a renderer whose mesh goes away is no candidate",
     [](World&, Scene& s) { s.renderer->GetNode().GetComponent<MeshHolder>()->SetMesh(nullptr); }},
    {"a renderer given another mesh takes that mesh's box",
     [](World&, Scene& s) { s.child->GetComponent<MeshHolder>()->SetMesh(BuiltinMesh("Plane")); }},
    {"a renderer given a mesh again is a candidate again",
     [](World&, Scene& s) {
         s.child->GetComponent<MeshHolder>()->SetMesh(nullptr);
         RenderLists::Current().Candidates();
         s.child->SetLocalPosition({0, 5, 0});
         s.child->GetComponent<MeshHolder>()->SetMesh(BuiltinMesh("Sphere"));
     }},
    {"a mesh whose positions are recalculated grows the box of every renderer drawing it",
     [](World&, Scene& s) {
         auto mesh = std::make_shared<Mesh>(*BuiltinMesh("Cube"));
         s.child->GetComponent<MeshHolder>()->SetMesh(mesh);
         s.other->GetNode().GetComponent<MeshHolder>()->SetMesh(mesh);
         RenderLists::Current().Candidates();
         for (Vec3& p : mesh->positions)
             p *= 3.0f;
         mesh->RecalculateBounds();
     }},
    {"a mesh given a box by hand moves the box once the change is marked",
     [](World&, Scene& s) {
         auto mesh = std::make_shared<Mesh>(*BuiltinMesh("Cube"));
         s.child->GetComponent<MeshHolder>()->SetMesh(mesh);
         RenderLists::Current().Candidates();
         mesh->bounds.center = {0, 0, 9};
         mesh->MarkChanged();
     }},
    {"a renderer whose mesh holder is destroyed is no candidate",
     [](World& w, Scene& s) { w.DestroyNow(*s.child->GetComponent<MeshHolder>()); }},
    {"a renderer re-enabled after its node moved while it was off has the box of where it is",
     [](World&, Scene& s) {
         s.renderer->SetEnabled(false);
         RenderLists::Current().Candidates();
         s.parent->SetLocalPosition({0, 0, -6});
         s.renderer->SetEnabled(true);
     }},
    {"a destroyed renderer is no candidate", [](World& w, Scene& s) { w.DestroyNow(*s.renderer); }},
    {"a renderer destroyed with its node just after the node moved is no candidate",
     [](World& w, Scene& s) {
         s.child->SetLocalPosition({7, 0, 0});
         w.DestroyNow(*s.child);
     }},
    {"two renderers on one node both follow it, and the one left after the other goes",
     [](World& w, Scene& s) {
         s.child->AddComponent<MeshRenderer>();
         RenderLists::Current().Candidates();
         s.child->SetLocalPosition({0, 0, 4});
         RenderLists::Current().Candidates();
         w.DestroyNow(*s.renderer);
         s.child->SetLocalPosition({0, 0, 8});
     }},
    {"a renderer taken off its node's chain leaves the others on it watched",
     [](World&, Scene& s) {
         MeshRenderer* second = s.child->AddComponent<MeshRenderer>();
         MeshRenderer* third = s.child->AddComponent<MeshRenderer>();
         RenderLists::Current().Candidates();
         second->SetEnabled(false);
         s.child->SetLocalPosition({0, 3, 4});
         RenderLists::Current().Candidates();
         third->SetEnabled(false);
         s.parent->SetLocalScale({2, 2, 2});
     }},
};

MeshRenderer* MakeRenderer(World& world, const char* name, Node* parent, Vec3 position) {
    Node& node = world.CreateNode(name, parent);
    node.SetLocalPosition(position);
    node.AddComponent<MeshHolder>()->SetMesh(BuiltinMesh("Cube"));
    return node.AddComponent<MeshRenderer>();
}

// Name, layer bit and box of each candidate, or of each renderer that should be one, in name order.
std::string Describe(const std::string& name, uint32_t layerBit, const Bounds& b) {
    return name + " layer " + std::to_string(layerBit) + " at " + std::to_string(b.center.x) + "," +
           std::to_string(b.center.y) + "," + std::to_string(b.center.z) + " half " +
           std::to_string(b.extents.x) + "," + std::to_string(b.extents.y) + "," +
           std::to_string(b.extents.z);
}

std::vector<std::string> Gathered(RenderLists& lists) {
    std::vector<std::string> out;
    for (const CullingCandidates::Entry& e : lists.Candidates())
        out.push_back(Describe(e.renderer->GetNode().Name(), e.layerBit, e.bounds));
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> Expected(const RenderLists& lists) {
    std::vector<std::string> out;
    for (const MeshRenderer* r : lists.renderers)
        if (r->IsActiveAndEnabled() && r->GetMesh())
            out.push_back(Describe(r->GetNode().Name(), 1u << r->GetNode().Layer(), r->WorldBounds()));
    std::sort(out.begin(), out.end());
    return out;
}

TEST(CullingCandidatesTest, CandidatesFollowEveryChangeMadeAfterTheyWereGathered) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        EngineWorld world;
        RenderLists& lists = RenderLists::Current();
        Scene scene;
        scene.parent = &world.CreateNode("parent");
        scene.renderer = MakeRenderer(world, "child", scene.parent, {1, 2, 3});
        scene.child = &scene.renderer->GetNode();
        scene.other = MakeRenderer(world, "other", nullptr, {-2, 0, 0});
        const std::vector<std::string> before = Gathered(lists);
        ASSERT_EQ(before, Expected(lists));
        change.apply(world, scene);
        const std::vector<std::string> after = Gathered(lists);
        EXPECT_EQ(after, Expected(lists));
        EXPECT_NE(after, before);
    }
}

}  // namespace
