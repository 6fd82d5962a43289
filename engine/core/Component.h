#pragma once
// A behaviour attached to one node. Subclasses override only the hooks they need; the world ticks a
// component only when its class overrides a tick hook.
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {

class Camera;
class FieldVisitor;
class Node;
class Preparation;
class World;
struct ComponentType;

enum HookBits : uint32_t {
    kHookStart = 1u << 0,
    kHookTick = 1u << 1,
    kHookLateTick = 1u << 2,
    kHookFocus = 1u << 3,
    kHookBeforeRender = 1u << 4,
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    Node& GetNode() const { return *node; }
    World& GetWorld() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const { return running; }

    // Starts a frame task now: it runs until its first wait, then the world resumes it.
    void StartTask(Task task);
    // Ends every frame task of this component (a task that is running now ends at its next wait).
    void StopAllTasks();

    template <class T>
    T* GetComponent() const;

    const ComponentType& Type() const { return *type; }
    std::string_view TypeName() const;

    // Public, authored state; the visitor reads, writes and copies it by name.
    virtual void Fields(FieldVisitor&) {}

    // What the scene loader prepared ahead for this component (see Preparation), before OnCreate.
    virtual void TakePreparation(std::shared_ptr<Preparation>) {}
    virtual void OnCreate() {}
    // Creation work a class spreads over frames, after its creation hook: one short piece a call, true
    // once all of it is done. A scene load made in steps calls it once a step, so the load completes (and
    // the component is enabled) only when it has answered true; any other creation calls it until then
    // before it returns.
    virtual bool ContinueCreation() { return true; }
    virtual void OnStart() {}
    virtual void OnTick() {}
    virtual void OnLateTick() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnBeforeRender(Camera&) {}

    uint32_t Hooks() const { return hooks; }

  private:
    friend class World;
    friend class Node;

    Node* node = nullptr;
    const ComponentType* type = nullptr;
    uint32_t hooks = 0;
    bool enabled = true;
    bool running = false;  // enabled and its node active in the hierarchy
    bool created = false;
    bool started = false;
    bool destroyed = false;
    size_t storeSlot = 0;
    int32_t tickSlot = -1;
    int32_t lateTickSlot = -1;
};

// Which hooks a class overrides, read from the types of its member function pointers: a class that does
// not override OnTick names Component::OnTick.
template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnStart), decltype(&Component::OnStart)>) mask |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::OnTick), decltype(&Component::OnTick)>) mask |= kHookTick;
    if constexpr (!std::is_same_v<decltype(&T::OnLateTick), decltype(&Component::OnLateTick)>)
        mask |= kHookLateTick;
    if constexpr (!std::is_same_v<decltype(&T::OnFocusChanged), decltype(&Component::OnFocusChanged)>)
        mask |= kHookFocus;
    if constexpr (!std::is_same_v<decltype(&T::OnBeforeRender), decltype(&Component::OnBeforeRender)>)
        mask |= kHookBeforeRender;
    return mask;
}

}  // namespace engine
