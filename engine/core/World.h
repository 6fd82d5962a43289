#pragma once
// The world owns every scene, node and component, runs the frame in its fixed order and keeps the game
// clock, the frame tasks and the services of the subsystems built on it. Component code reaches it through
// World::Current().
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"

namespace engine {

class SceneManager;

// The points of the frame where subsystems act on their own state: right after the platform's input (this
// frame's input state, the head pose), and once the frame is over (audio on game time).
enum class FramePhase { AfterInput, EndOfFrame };
// Called with the frame's length in seconds as given to World::Frame.
using PhaseCallback = std::function<void(float frameSeconds)>;

// What a platform plugs into the frame: input before the fixed steps, drawing after the late ticks and
// whatever it does once the frame is over (audio on game time, traces, screenshots).
class FrameDriver {
  public:
    virtual ~FrameDriver() = default;
    virtual void PollInput(World&) {}
    virtual void Render(World&) {}
    virtual void EndFrame(World&) {}
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // Creation. New root nodes go into the active scene.
    Node& CreateNode(std::string name, Node* parent = nullptr);
    Component* CreateComponent(Node& node, const ComponentType& type);
    // Deep copy of a subtree with its components and their fields. References that point inside the
    // copied subtree are remapped to the copy; the copy's creation hooks run before this returns.
    Node& Instantiate(const Node& original, Node* parent = nullptr);

    // While a batch is open, creation hooks wait; closing it runs them in creation order, then enables.
    void BeginCreationBatch();
    void EndCreationBatch();
    // Closes the outermost batch without running its hooks and hands its components to the caller, which
    // creates them in order with CreateInSteps (over several frames if it likes) and then enables each
    // with EnableCreated. Inside an outer batch it hands over nothing: the outer batch's closing creates
    // them.
    std::vector<Component*> TakeCreationBatch();
    // A part of a component's creation: the creation hook on the first call, then one of its further
    // creation steps (Component::ContinueCreation) a call; true once its creation is complete.
    bool CreateInSteps(Component& c);
    void EnableCreated(Component& c);
    // While a scene is made in steps, what its creation hooks make or switch on in turn (a prefab
    // instantiated, a copy activated) must not run before the scene is complete either: with `held` given,
    // components that would start running are collected there in order instead, for the scene to enable
    // with its own.
    void HoldEnabling(std::vector<Component*>* held) { heldEnabling = held; }
    std::vector<Component*>* HeldEnabling() const { return heldEnabling; }

    // Destroy waits until the end of the frame; DestroyNow acts at once.
    void Destroy(Object& object);
    void DestroyNow(Object& object);
    // The node (a root) survives scene loads that replace every other scene.
    void KeepAcrossLoads(Node& root);

    // Queries over the loaded scenes, in hierarchy order; inactive nodes and disabled components are skipped.
    template <class T>
    T* FindFirst() const;
    template <class T>
    std::vector<T*> FindAll() const;
    Node* FindNode(std::string_view name, bool includeInactive = true) const;
    std::vector<Node*> FindNodesWithTag(std::string_view tag) const;

    // Scenes.
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes; }
    Scene* FindScene(std::string_view name) const;
    Scene& ActiveScene() const { return *activeScene; }
    Scene& AddScene(std::string name, int buildIndex);
    void UnloadScene(Scene& scene);
    void SetActiveScene(Scene& scene) { activeScene = &scene; }
    SceneManager& Scenes() { return *sceneManager; }

    // The frame: input, fixed steps, first ticks, ticks, timed tasks, late ticks, render, end-of-frame
    // tasks, deferred destroys and scene activation.
    void Frame(float dt);
    void SetFocus(bool focused);
    void SetDriver(FrameDriver* driver) { frameDriver = driver; }

    Clock& GameClock() { return clock; }
    const Clock& GameClock() const { return clock; }
    TaskScheduler& Tasks() { return tasks; }

    // Services by type: a subsystem adds its own when it is installed, component code finds it with Get
    // (which throws naming the type when the world has none) or FindService (null then).
    template <class T, class... Args>
    T& AddService(Args&&... args) {
        return services.Add<T>(std::forward<Args>(args)...);
    }
    template <class T>
    T& Get() const {
        return services.Get<T>();
    }
    template <class T>
    T* FindService() const {
        return services.Find<T>();
    }
    // Callbacks run at their phase of every frame, in the order they were added.
    void AddPhaseCallback(FramePhase phase, PhaseCallback callback);

    // Renderer-side hook: runs the before-render hooks of the node's components for one camera.
    void RunBeforeRender(const Node& node, Camera& camera);

    // Watched nodes (Node::WatchSlot): `slot` is the watcher's own number for the node, which watching
    // again replaces. A watcher that keeps the node unwatches it before the node goes away.
    void Watch(Node& node, int32_t slot);
    void Unwatch(Node& node);
    // The watched nodes whose world matrix or layer has changed since the list was last emptied, once each.
    const std::vector<Node*>& ChangedWatched() const { return changedWatched; }
    void ForgetChangedWatched();

  private:
    friend class Component;
    friend class Node;

    void RefreshRunning(Component& c);
    void UpdateActivity(Node& node, bool parentActive);
    void RunCreationHooks(Component& c);
    void RunStarts();
    void RunTicks(std::vector<Component*>& list, bool late);
    void RunDestroys();
    void DestroyNodeNow(Node& node);
    void DestroyComponentNow(Component& c);
    void DisableSubtree(Node& node);
    void DestroySubtreeHooks(Node& node);
    void ReleaseNode(Node& node);
    void ReleaseComponent(Component& c);
    template <class T>
    void MoveToGraveyard(std::vector<std::unique_ptr<T>>& store, size_t slot);
    void DetachFromParent(Node& node);
    void Unlist(std::vector<Component*>& list, int32_t& slot);
    template <class F>
    void VisitLoaded(bool includeInactive, F&& f) const;
    void RunPhase(FramePhase phase, float dt);
    void ListChangedWatched(Node& node);

    Clock clock;
    TaskScheduler tasks;
    ServiceSet services;
    std::vector<PhaseCallback> afterInput;
    std::vector<PhaseCallback> endOfFrame;
    std::unique_ptr<SceneManager> sceneManager;
    FrameDriver* frameDriver = nullptr;

    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* activeScene = nullptr;
    Scene* keptScene = nullptr;

    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<std::unique_ptr<Component>> componentStore;
    std::vector<std::unique_ptr<Object>> graveyard;  // destroyed objects, freed when no hook runs

    std::vector<Component*> pendingStarts;
    std::vector<Component*> starting;  // the batch RunStarts is starting
    std::vector<Component*> ticking;
    std::vector<Component*> lateTicking;
    std::vector<Component*> focusListeners;
    std::vector<Object*> destroyQueue;
    std::vector<Component*> batchCreated;
    int batchDepth = 0;
    std::vector<Component*>* heldEnabling = nullptr;
    bool ticksNeedCompaction = false;
    std::vector<Node*> changedWatched;
    size_t watchedCount = 0;
};

template <class F>
void World::VisitLoaded(bool includeInactive, F&& f) const {
    auto visit = [&](auto&& self, Node& n) -> bool {
        if (n.destroyed || (!includeInactive && !n.activeInHierarchy)) return true;
        if (!f(n)) return false;
        for (Node* child : n.children)
            if (!self(self, *child)) return false;
        return true;
    };
    for (const auto& scene : scenes)
        for (Node* root : scene->roots)
            if (!visit(visit, *root)) return;
}

template <class T>
T* World::FindFirst() const {
    T* found = nullptr;
    VisitLoaded(false, [&found](Node& n) {
        for (Component* c : n.components)
            if (auto* typed = dynamic_cast<T*>(c); typed && c->running) {
                found = typed;
                return false;
            }
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> World::FindAll() const {
    std::vector<T*> found;
    VisitLoaded(false, [&found](Node& n) {
        for (Component* c : n.components)
            if (auto* typed = dynamic_cast<T*>(c); typed && c->running) found.push_back(typed);
        return true;
    });
    return found;
}

}  // namespace engine
