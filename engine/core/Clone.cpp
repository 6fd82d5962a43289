#include "engine/core/Clone.h"

#include <unordered_map>

#include "engine/core/FieldVisitor.h"
#include "engine/core/World.h"

namespace engine {

namespace {

class SubtreeMap : public CloneMap {
  public:
    std::unordered_map<const Object*, Object*> copies;
    Object* Remap(Object* original) const override {
        auto it = copies.find(original);
        return it == copies.end() ? original : it->second;
    }
};

Node& CopyNodes(World& world, const Node& original, Node* parent, SubtreeMap& map,
                std::vector<std::pair<const Component*, Component*>>& components) {
    Node& copy = world.CreateNode(original.Name(), parent);
    map.copies[&original] = &copy;
    copy.SetTag(original.Tag());
    copy.SetLayer(original.Layer());
    copy.SetLocalPosition(original.LocalPosition());
    copy.SetLocalRotation(original.LocalRotation());
    copy.SetLocalScale(original.LocalScale());
    // Creation hooks wait for the batch, so the active flag can be set without any hook firing yet.
    copy.SetActive(original.ActiveSelf());
    for (const Component* c : original.Components()) {
        Component* cc = copy.AddComponent(c->Type());
        cc->SetEnabled(c->Enabled());
        map.copies[c] = cc;
        components.emplace_back(c, cc);
    }
    for (const Node* child : original.Children())
        CopyNodes(world, *child, &copy, map, components);
    return copy;
}

}  // namespace

Node& CloneSubtree(World& world, const Node& original, Node* parent) {
    SubtreeMap map;
    std::vector<std::pair<const Component*, Component*>> components;
    Node& root = CopyNodes(world, original, parent, map, components);
    for (const auto& pair : components) {
        const Component* from = pair.first;
        Component* to = pair.second;
        fields::CopyObject([to](FieldVisitor& v) { to->Fields(v); },
                           [from](FieldVisitor& v) { const_cast<Component*>(from)->Fields(v); }, map);
    }
    return root;
}

}  // namespace engine
