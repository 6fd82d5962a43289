#include "engine/core/SceneInstantiation.h"

#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/ComponentType.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/World.h"

namespace engine {

namespace {

class SceneBuilder : public FieldLoadContext {
  public:
    SceneBuilder(World& world_, Node* parent_) : world(world_), parent(parent_) {}

    std::vector<Node*> Build(const SceneDesc& desc) {
        for (const auto& root : desc.roots)
            roots.push_back(&CreateNode(root, parent));
        for (auto& [desc, component] : pending)
            LoadFields(*desc, *component);
        return roots;
    }

    const std::vector<Node*>& Roots() const { return roots; }

    Object* ResolveReference(const std::string& id) override {
        if (auto it = ids.find(id); it != ids.end()) {
            if (!it->second) Fail("reference \"#" + id + "\" is ambiguous: several nodes carry that name");
            return it->second;
        }
        Fail("reference \"#" + id + "\" names nothing in this file");
    }

  private:
    Node& CreateNode(const NodeDesc& d, Node* under) {
        Node& n = world.CreateNode(d.name, under);
        n.SetTag(d.tag);
        n.SetLayer(d.layer);
        n.SetLocalPosition(d.position);
        n.SetLocalEulerAngles(d.rotation);
        n.SetLocalScale(d.scale);
        n.SetActive(d.active);
        RememberId(d.id.empty() ? d.name : d.id, &n, !d.id.empty());
        for (const auto& cd : d.components) {
            Component* c = n.AddComponent(*cd.type);
            c->SetEnabled(cd.enabled);
            if (cd.preparation) c->TakePreparation(cd.preparation);
            if (!cd.id.empty()) RememberId(cd.id, c, true);
            pending.emplace_back(&cd, c);
        }
        for (const auto& child : d.children)
            CreateNode(child, &n);
        return n;
    }

    void RememberId(const std::string& id, Object* object, bool explicitId) {
        if (id.empty()) return;
        auto [it, inserted] = ids.emplace(id, object);
        // Explicit ids are unique in the file: the parser refused any duplicate.
        if (!inserted && it->second != object) {
            if (explicitId)
                it->second = object;
            else if (!explicitIds.count(id))
                it->second = nullptr;  // two unnamed-id nodes share this name
        }
        if (explicitId) explicitIds.insert(id);
    }

    void LoadFields(const ComponentDesc& d, Component& c) {
        MoveTo(d.file, JoinPointer(d.pointer, "fields"));
        fields::LoadObject(d.fields, *this, [&c](FieldVisitor& v) { c.Fields(v); });
    }

    World& world;
    Node* parent;
    std::vector<Node*> roots;
    std::vector<std::pair<const ComponentDesc*, Component*>> pending;
    std::unordered_map<std::string, Object*> ids;
    std::set<std::string> explicitIds;
};

// Holds back the enabling of what is made while it lives, and gives back the hold it found.
class EnablingHeld {
  public:
    EnablingHeld(World& world_, std::vector<Component*>& held) : world(world_), outer(world_.HeldEnabling()) {
        world.HoldEnabling(&held);
    }
    ~EnablingHeld() { world.HoldEnabling(outer); }
    EnablingHeld(const EnablingHeld&) = delete;
    EnablingHeld& operator=(const EnablingHeld&) = delete;

  private:
    World& world;
    std::vector<Component*>* outer;
};

}  // namespace

SceneInstantiation::SceneInstantiation(World& world_, const SceneDesc& desc, Node* parent) : world(world_) {
    world.BeginCreationBatch();
    SceneBuilder builder(world, parent);
    try {
        builder.Build(desc);
    } catch (...) {
        for (Node* root : builder.Roots())
            world.DestroyNow(*root);
        world.EndCreationBatch();
        throw;
    }
    roots = builder.Roots();
    for (Component* c : world.TakeCreationBatch())
        creating.emplace_back(c);
}

bool SceneInstantiation::Step() {
    if (done) return true;
    try {
        std::vector<Component*> madeMeanwhile;
        {
            EnablingHeld hold(world, madeMeanwhile);
            while (next < creating.size() && !creating[next]) ++next;
            if (next < creating.size() && world.CreateInSteps(*creating[next])) ++next;
        }
        for (Component* c : madeMeanwhile)
            held.emplace_back(c);
    } catch (...) {
        DestroyRoots();
        throw;
    }
    if (next < creating.size()) return false;
    // In the order a scene made at once enables them: what the creation hooks made as they ran, then, once
    // every creation hook has run, the scene's own components.
    for (const auto& c : held)
        if (c) world.EnableCreated(*c);
    for (const auto& c : creating)
        if (c) world.EnableCreated(*c);
    held.clear();
    creating.clear();
    done = true;
    return true;
}

void SceneInstantiation::DestroyRoots() {
    for (Node* root : roots)
        world.DestroyNow(*root);
    roots.clear();
    creating.clear();
    held.clear();
    done = true;
}

std::vector<Node*> InstantiateScene(World& world, const SceneDesc& desc, Node* parent) {
    SceneInstantiation instantiation(world, desc, parent);
    while (!instantiation.Step()) {
    }
    return instantiation.Roots();
}

}  // namespace engine
