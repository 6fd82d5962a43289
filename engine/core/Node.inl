#pragma once
// Template members of Node and Component; included at the end of Node.h.
#include "engine/core/ComponentType.h"

namespace engine {

template <class T>
T* Node::AddComponent() {
    return static_cast<T*>(AddComponent(ComponentTypeOf<T>()));
}

template <class T>
T* Node::GetComponent() const {
    for (Component* c : components)
        if (auto* typed = dynamic_cast<T*>(c); typed && !c->destroyed) return typed;
    return nullptr;
}

template <class T>
void Node::GetComponents(std::vector<T*>& out) const {
    for (Component* c : components)
        if (auto* typed = dynamic_cast<T*>(c); typed && !c->destroyed) out.push_back(typed);
}

template <class T, class F>
void Node::VisitDescendants(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy) return;
    if (!f(*this)) return;
    for (Node* child : children)
        child->VisitDescendants<T>(includeInactive, f);
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitDescendants<T>(includeInactive, [&found](const Node& n) {
        if (!found) found = n.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T, class F>
void Node::ForEachComponentInChildren(F&& f, bool includeInactive) const {
    VisitDescendants<T>(includeInactive, [&f](const Node& n) {
        for (Component* c : n.components)
            if (auto* typed = dynamic_cast<T*>(c); typed && !c->destroyed) f(*typed);
        return true;
    });
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    ForEachComponentInChildren<T>([&found](T& c) { found.push_back(&c); }, includeInactive);
    return found;
}

template <class T>
T* Node::GetComponentInParent(bool includeInactive) const {
    for (const Node* n = this; n; n = n->parent)
        if (includeInactive || n->activeInHierarchy)
            if (T* c = n->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return node->GetComponent<T>();
}

}  // namespace engine
