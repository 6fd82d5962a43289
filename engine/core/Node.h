#pragma once
// A scene node: name, tag, layer, own active flag, transform and children, carrying components.
// Coordinates: +y up, +z forward, +x right; Euler angles in degrees, applied z, then x, then y.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SlabPool.h"
#include "engine/core/Types.h"

namespace engine {

class Scene;
class World;

// Nodes come from a pool of their own: those of one object, cloned together, sit side by side in memory.
class Node final : public Object, public PooledAllocation<Node> {
  public:
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value);

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    World& GetWorld() const { return *world; }
    Scene* GetScene() const { return scene; }

    // Hierarchy.
    Node* Parent() const { return parent; }
    void SetParent(Node* newParent, bool keepWorldTransform = true);
    const std::vector<Node*>& Children() const { return children; }
    size_t ChildCount() const { return children.size(); }
    Node* Child(size_t index) const { return children.at(index); }
    // A direct child by name, or a path of names separated by '/'.
    Node* FindChild(std::string_view path) const;
    bool IsChildOf(const Node& ancestor) const;

    // Local transform.
    // Defined here: animators set a local transform on every node every frame.
    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 value) {
        localPosition = value;
        MarkWorldDirty();
    }
    Quat LocalRotation() const { return localRotation; }
    // Stored at unit length; a rotation already that long to within rounding, as animators make them, is
    // stored as given, without the square root and division.
    void SetLocalRotation(Quat value) {
        const float lengthSquared = glm::dot(value, value);
        localRotation = std::abs(lengthSquared - 1) < 1e-6f ? value : glm::normalize(value);
        MarkWorldDirty();
    }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 value) {
        localScale = value;
        MarkWorldDirty();
    }
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);

    // World transform.
    Vec3 Position() const;
    void SetPosition(Vec3 value);
    Quat Rotation() const;
    void SetRotation(Quat value);
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    Vec3 LossyScale() const;
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    const Mat4& LocalToWorld() const;
    // Asks the cache for what LocalToWorld reads, so that a loop over thousands of nodes need not wait for
    // each in turn.
    void PrefetchPlacement() const {
        const char* slot = reinterpret_cast<const char*>(this);
        for (size_t line = 0; line < 3; ++line)
            __builtin_prefetch(slot + line * kCacheLine);
    }
    // Grows whenever a node's world matrix or layer may have changed, in any world: what is worked out from
    // many nodes' placements can be kept for as long as it stays the same.
    static uint64_t PlacementChanges() { return placementChanges.load(std::memory_order_relaxed); }
    // What keeps something worked out from a node's placement (a box, say) may watch the node: once its
    // world matrix or layer changes, its world lists it among the changed watched nodes until that list is
    // emptied (World::ChangedWatched). One watcher at a time, which keeps in the node a number of its own
    // (where it keeps what it worked out); -1 while nobody watches (World::Watch).
    int32_t WatchSlot() const { return watchSlot; }
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }
    Vec3 TransformVector(Vec3 v) const;
    // Turns the node so that its forward axis points at `target` and its up axis leans toward `up`.
    void LookAt(Vec3 target, Vec3 up = Vec3(0, 1, 0));

    // Components.
    template <class T>
    T* AddComponent();
    Component* AddComponent(const ComponentType& type);
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Calls f(T&) for each component GetComponentsInChildren would list, in the same order, without
    // making the list: for per-frame walks.
    template <class T, class F>
    void ForEachComponentInChildren(F&& f, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<Component*>& Components() const { return components; }

  private:
    friend class World;
    friend class Component;
    Node() = default;

    void MarkWorldDirty() {
        if (!worldDirty) MarkSubtreeDirty();  // a dirty node's descendants are dirty already
    }
    void MarkSubtreeDirty();
    // Lists a watched node among its world's changed watched nodes.
    void TellWatcher() {
        if (watched) ListAmongChanged();
    }
    void ListAmongChanged();
    // The only ways a node gains or loses a child: they keep the list and the links in step.
    void AddChild(Node& child);
    void RemoveChild(Node& child);
    template <class T, class F>
    void VisitDescendants(bool includeInactive, F&& f) const;

    // What the frame reads of thousands of nodes comes first, by cache line of the slot. The first line
    // holds all that marking a moved subtree reads of each of its nodes — the flags and the links to the
    // children — and what culling tests, with the parent (the flags fill the end of the object's own
    // fields); the next the local transform, which placing a node writes, with the watcher's numbers and the
    // world, which listing a changed watched node reads; the world matrix starts at its end. The list of
    // children, names and the rest follow.
    mutable bool worldDirty = true;
    bool activeInHierarchy = true;
    bool activeSelf = true;
    uint8_t layer = 0;
    bool watched = false;  // watchSlot >= 0, on the line that marking reads
    // The children again as a chain, in no particular order: marking follows it from node to node rather
    // than reading each node's list of children, which lies elsewhere on the heap.
    Node* firstChild = nullptr;
    Node* nextSibling = nullptr;
    Node* parent = nullptr;
    Vec3 localPosition{0, 0, 0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1, 1, 1};
    int32_t watchSlot = -1;
    int32_t changedSlot = -1;  // place among the world's changed watched nodes while listed there
    World* world = nullptr;
    mutable Mat4 worldMatrix{1};

    // Bumped without a locked instruction: a node of a scene still loading may be placed on the loader's
    // thread, and a lost count there only makes a reader work something out once more.
    static void CountPlacementChange() {
        placementChanges.store(placementChanges.load(std::memory_order_relaxed) + 1,
                               std::memory_order_relaxed);
    }
    static inline std::atomic<uint64_t> placementChanges{0};

    std::vector<Node*> children;
    Scene* scene = nullptr;
    std::vector<Component*> components;
    std::string name;
    std::string tag = "Untagged";
    bool destroyed = false;
    bool keepAcrossLoads = false;
    size_t storeSlot = 0;
};

// Rotation from Euler angles in degrees (z, then x, then y) and back (each angle in 0..360).
Quat EulerToQuat(Vec3 degrees);
// The same rotation from the sines and cosines of half of each angle (x, y, z): a caller that steps
// angles by a fixed amount can advance these by angle addition instead of evaluating sines each time.
inline Quat QuatFromHalfAngles(Vec3 s, Vec3 c) {
    // The product qy · qx · qz of the three turns about the axes, written out.
    return Quat(c.x * c.y * c.z + s.x * s.y * s.z, s.x * c.y * c.z + c.x * s.y * s.z,
                c.x * s.y * c.z - s.x * c.y * s.z, c.x * c.y * s.z - s.x * s.y * c.z);
}
Vec3 QuatToEuler(Quat q);
// The rotation whose forward axis is `forward` and whose up axis leans toward `up`.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

}  // namespace engine

#include "engine/core/Node.inl"
