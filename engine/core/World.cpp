#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Assets.h"
#include "engine/core/CachedRef.h"
#include "engine/core/Clone.h"
#include "engine/core/SceneManager.h"

namespace engine {

std::atomic<uint64_t> objectDeaths{0};

namespace {
World* currentWorld = nullptr;
}

World::World() {
    if (currentWorld) throw std::logic_error("only one world may exist at a time");
    currentWorld = this;
    AddService<Assets>();
    sceneManager = std::make_unique<SceneManager>(*this);
    activeScene = &AddScene("Untitled", -1);
}

World::~World() {
    // Components may reach the world from their destruction hooks, so it stays current until the end.
    // Destroying a node removes it from the lists, so walk copies of the scenes' roots.
    for (const auto& scene : scenes) {
        const std::vector<Node*> roots = scene->roots;
        for (Node* root : roots)
            DestroyNodeNow(*root);
    }
    graveyard.clear();
    sceneManager.reset();
    afterInput.clear();
    endOfFrame.clear();
    services.Clear();
    currentWorld = nullptr;
}

World& World::Current() {
    if (!currentWorld) throw std::logic_error("no world exists");
    return *currentWorld;
}

bool World::HasCurrent() {
    return currentWorld != nullptr;
}

// ---- creation ----

Node& World::CreateNode(std::string name, Node* parent) {
    auto node = std::unique_ptr<Node>(new Node());
    Node& n = *node;
    n.storeSlot = nodes.size();
    nodes.push_back(std::move(node));
    n.world = this;
    n.name = std::move(name);
    if (parent) {
        n.parent = parent;
        n.scene = parent->scene;
        parent->AddChild(n);
        n.activeInHierarchy = parent->activeInHierarchy;
    } else {
        n.scene = activeScene;
        activeScene->roots.push_back(&n);
    }
    return n;
}

Component* World::CreateComponent(Node& node, const ComponentType& type) {
    std::unique_ptr<Component> owned = type.create();
    Component& c = *owned;
    c.storeSlot = componentStore.size();
    componentStore.push_back(std::move(owned));
    c.node = &node;
    c.type = &type;
    c.hooks = type.hooks;
    node.components.push_back(&c);
    if (c.hooks & kHookFocus) focusListeners.push_back(&c);
    if (batchDepth > 0)
        batchCreated.push_back(&c);
    else
        RunCreationHooks(c);
    return &c;
}

void World::RunCreationHooks(Component& c) {
    while (!CreateInSteps(c)) {
    }
    EnableCreated(c);
}

bool World::CreateInSteps(Component& c) {
    if (c.destroyed) return true;
    if (c.created) return c.ContinueCreation() || c.destroyed;
    c.created = true;
    c.OnCreate();
    return false;
}

void World::EnableCreated(Component& c) {
    if (!c.destroyed) RefreshRunning(c);
}

void World::BeginCreationBatch() {
    ++batchDepth;
}

void World::EndCreationBatch() {
    if (--batchDepth > 0) return;
    std::vector<Component*> created = std::move(batchCreated);
    batchCreated.clear();
    // Every creation hook of the batch runs before any enable hook, so that components can find each
    // other's prepared state when they are enabled.
    for (Component* c : created)
        while (!CreateInSteps(*c)) {
        }
    for (Component* c : created)
        EnableCreated(*c);
}

std::vector<Component*> World::TakeCreationBatch() {
    if (--batchDepth > 0) return {};
    std::vector<Component*> created = std::move(batchCreated);
    batchCreated.clear();
    return created;
}

Node& World::Instantiate(const Node& original, Node* parent) {
    BeginCreationBatch();
    Node* copy = nullptr;
    try {
        copy = &CloneSubtree(*this, original, parent);
    } catch (...) {
        EndCreationBatch();
        throw;
    }
    EndCreationBatch();
    return *copy;
}

// ---- activity ----

void Node::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    world->UpdateActivity(*this, parent ? parent->activeInHierarchy : true);
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    node->world->RefreshRunning(*this);
}

void World::UpdateActivity(Node& node, bool parentActive) {
    bool active = parentActive && node.activeSelf;
    if (active == node.activeInHierarchy) return;
    node.activeInHierarchy = active;
    // Index loops rather than copies: activity changes on per-frame paths must not allocate, and a hook
    // that adds a component or child only appends to these lists.
    for (size_t i = 0; i < node.components.size(); ++i)
        RefreshRunning(*node.components[i]);
    for (size_t i = 0; i < node.children.size(); ++i)
        UpdateActivity(*node.children[i], node.activeInHierarchy);
}

void World::RefreshRunning(Component& c) {
    bool shouldRun = c.created && !c.destroyed && c.enabled && c.node->activeInHierarchy;
    if (shouldRun == c.running) return;
    if (shouldRun && heldEnabling) {
        heldEnabling->push_back(&c);
        return;
    }
    c.running = shouldRun;
    if (shouldRun) {
        c.OnEnable();
        if (!c.started && (c.hooks & (kHookStart | kHookTick | kHookLateTick)) &&
            std::find(pendingStarts.begin(), pendingStarts.end(), &c) == pendingStarts.end())
            pendingStarts.push_back(&c);
    } else {
        c.OnDisable();
        tasks.StopAll(&c);
    }
}

void World::SetFocus(bool focused) {
    std::vector<Component*> listeners = focusListeners;
    for (Component* c : listeners)
        if (!c->destroyed && c->running) c->OnFocusChanged(focused);
}

// ---- frame ----

void World::Frame(float dt) {
    clock.BeginFrame(dt);
    if (frameDriver) frameDriver->PollInput(*this);
    RunPhase(FramePhase::AfterInput, dt);
    clock.RunFixedSteps([this] { tasks.ResumeFixedStep(); });
    RunStarts();
    RunTicks(ticking, false);
    tasks.ResumeAfterTicks(clock.Now());
    RunTicks(lateTicking, true);
    if (frameDriver) frameDriver->Render(*this);
    tasks.ResumeEndOfFrame();
    RunDestroys();
    sceneManager->ActivateReadyScenes();
    RunPhase(FramePhase::EndOfFrame, dt);
    if (frameDriver) frameDriver->EndFrame(*this);
    graveyard.clear();
}

void World::AddPhaseCallback(FramePhase phase, PhaseCallback callback) {
    (phase == FramePhase::AfterInput ? afterInput : endOfFrame).push_back(std::move(callback));
}

void World::RunPhase(FramePhase phase, float dt) {
    for (const PhaseCallback& callback : phase == FramePhase::AfterInput ? afterInput : endOfFrame)
        callback(dt);
}

void World::RunStarts() {
    // The waiting list and the list being started trade places, so both keep their storage: components
    // coming into view in the middle of the run must not reach the heap. Starts asked for meanwhile wait.
    starting.clear();
    std::swap(starting, pendingStarts);
    for (Component* c : starting) {
        if (c->destroyed || c->started || !c->running) continue;
        c->started = true;
        c->OnStart();
        if (c->destroyed) continue;
        if (c->hooks & kHookTick) {
            c->tickSlot = static_cast<int32_t>(ticking.size());
            ticking.push_back(c);
        }
        if (c->hooks & kHookLateTick) {
            c->lateTickSlot = static_cast<int32_t>(lateTicking.size());
            lateTicking.push_back(c);
        }
    }
}

void World::RunTicks(std::vector<Component*>& list, bool late) {
    // Index loop: hooks may start new components, which join next frame through RunStarts.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c && c->running) late ? c->OnLateTick() : c->OnTick();
    }
}

void World::RunBeforeRender(const Node& node, Camera& camera) {
    for (Component* c : node.components)
        if ((c->hooks & kHookBeforeRender) && c->running) c->OnBeforeRender(camera);
}

// ---- destruction ----

void World::Destroy(Object& object) {
    // A second request for the same object is harmless: the end of the frame skips what is already dead.
    destroyQueue.push_back(&object);
}

void World::DestroyNow(Object& object) {
    std::erase(destroyQueue, &object);
    if (auto* node = dynamic_cast<Node*>(&object))
        DestroyNodeNow(*node);
    else if (auto* c = dynamic_cast<Component*>(&object))
        DestroyComponentNow(*c);
}

void World::RunDestroys() {
    while (!destroyQueue.empty()) {
        std::vector<Object*> queue = std::move(destroyQueue);
        destroyQueue.clear();
        for (Object* o : queue)
            if (o->IsAlive()) DestroyNow(*o);
    }
    if (ticksNeedCompaction) {
        // Compaction renumbers the slots the remaining components keep.
        for (auto* list : {&ticking, &lateTicking}) {
            std::erase(*list, nullptr);
            for (size_t i = 0; i < list->size(); ++i) {
                Component* c = (*list)[i];
                (list == &ticking ? c->tickSlot : c->lateTickSlot) = static_cast<int32_t>(i);
            }
        }
        ticksNeedCompaction = false;
    }
}

void World::DestroyNodeNow(Node& node) {
    if (node.destroyed) return;
    DisableSubtree(node);
    DestroySubtreeHooks(node);
    DetachFromParent(node);
    ReleaseNode(node);
}

void World::DisableSubtree(Node& node) {
    for (Component* c : node.components)
        if (c->running) {
            c->running = false;
            c->OnDisable();
        }
    for (Node* child : node.children)
        DisableSubtree(*child);
}

void World::DestroySubtreeHooks(Node& node) {
    node.destroyed = true;
    for (Component* c : node.components) {
        if (c->destroyed) continue;
        c->destroyed = true;
        tasks.StopAll(c);
        if (c->created) c->OnDestroy();
    }
    for (Node* child : node.children)
        DestroySubtreeHooks(*child);
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed) return;
    if (c.running) {
        c.running = false;
        c.OnDisable();
    }
    c.destroyed = true;
    tasks.StopAll(&c);
    if (c.created) c.OnDestroy();
    std::erase(c.node->components, &c);
    ReleaseComponent(c);
}

void World::ReleaseComponent(Component& c) {
    Unlist(ticking, c.tickSlot);
    Unlist(lateTicking, c.lateTickSlot);
    std::erase(focusListeners, &c);
    std::erase(pendingStarts, &c);
    c.MarkDead();
    objectDeaths.fetch_add(1, std::memory_order_relaxed);
    MoveToGraveyard(componentStore, c.storeSlot);
}

template <class T>
void World::MoveToGraveyard(std::vector<std::unique_ptr<T>>& store, size_t slot) {
    graveyard.push_back(std::move(store[slot]));
    if (slot + 1 != store.size()) {
        store[slot] = std::move(store.back());
        store[slot]->storeSlot = slot;
    }
    store.pop_back();
}

void World::Unlist(std::vector<Component*>& list, int32_t& slot) {
    if (slot < 0) return;
    list[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    ticksNeedCompaction = true;
}

void World::DetachFromParent(Node& node) {
    if (node.parent) {
        node.parent->RemoveChild(node);
        node.parent = nullptr;
    } else if (node.scene) {
        std::erase(node.scene->roots, &node);
    }
}

void World::ReleaseNode(Node& node) {
    for (Node* child : node.children)
        ReleaseNode(*child);
    node.children.clear();
    node.firstChild = nullptr;
    for (Component* c : node.components)
        ReleaseComponent(*c);
    node.components.clear();
    node.MarkDead();
    objectDeaths.fetch_add(1, std::memory_order_relaxed);
    MoveToGraveyard(nodes, node.storeSlot);
}

// ---- watched nodes ----

void World::Watch(Node& node, int32_t slot) {
    if (!node.watched) ++watchedCount;
    node.watchSlot = slot;
    node.watched = true;
    // Room for every watched node to change: the list grows as nodes are watched, not in a frame that
    // happens to move more of them than any before.
    if (changedWatched.capacity() < watchedCount) changedWatched.reserve(2 * watchedCount);
}

void World::Unwatch(Node& node) {
    if (node.watched) --watchedCount;
    node.watchSlot = -1;
    node.watched = false;
    const int32_t place = node.changedSlot;
    if (place < 0) return;
    Node* last = changedWatched.back();
    changedWatched[static_cast<size_t>(place)] = last;
    last->changedSlot = place;
    changedWatched.pop_back();
    node.changedSlot = -1;
}

void World::ForgetChangedWatched() {
    for (Node* node : changedWatched)
        node->changedSlot = -1;
    changedWatched.clear();
}

void World::ListChangedWatched(Node& node) {
    node.changedSlot = static_cast<int32_t>(changedWatched.size());
    changedWatched.push_back(&node);
}

// ---- queries and scenes ----

Node* World::FindNode(std::string_view name, bool includeInactive) const {
    Node* found = nullptr;
    VisitLoaded(includeInactive, [&](Node& n) {
        if (n.name == name) found = &n;
        return found == nullptr;
    });
    return found;
}

std::vector<Node*> World::FindNodesWithTag(std::string_view tag) const {
    std::vector<Node*> found;
    VisitLoaded(false, [&](Node& n) {
        if (n.tag == tag) found.push_back(&n);
        return true;
    });
    return found;
}

Scene* World::FindScene(std::string_view name) const {
    for (const auto& s : scenes)
        if (s->name == name) return s.get();
    return nullptr;
}

Scene& World::AddScene(std::string name, int buildIndex) {
    scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return *scenes.back();
}

void World::UnloadScene(Scene& scene) {
    std::vector<Node*> roots = scene.roots;
    for (Node* root : roots)
        DestroyNodeNow(*root);
    auto it =
        std::find_if(scenes.begin(), scenes.end(), [&scene](const auto& s) { return s.get() == &scene; });
    if (it == scenes.end()) return;
    std::unique_ptr<Scene> removed = std::move(*it);
    scenes.erase(it);
    if (activeScene == removed.get())
        activeScene = scenes.empty() ? &AddScene("Untitled", -1) : scenes.front().get();
    if (keptScene == removed.get()) keptScene = nullptr;
}

void World::KeepAcrossLoads(Node& root) {
    if (root.parent) return;
    if (!keptScene) keptScene = &AddScene("KeepAcrossLoads", -1);
    if (root.scene == keptScene) return;
    std::erase(root.scene->roots, &root);
    keptScene->roots.push_back(&root);
    std::vector<Node*> stack{&root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->scene = keptScene;
        n->keepAcrossLoads = true;
        for (Node* c : n->children)
            stack.push_back(c);
    }
}

World& Component::GetWorld() const {
    return *node->world;
}

void Component::StartTask(Task task) {
    node->world->tasks.Start(this, std::move(task));
}

void Component::StopAllTasks() {
    node->world->tasks.StopAll(this);
}

std::string_view Component::TypeName() const {
    return type ? std::string_view(type->name) : std::string_view();
}

}  // namespace engine
