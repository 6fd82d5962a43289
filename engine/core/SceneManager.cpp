#include "engine/core/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"
#include "engine/core/SceneInstantiation.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float kReadyPoint = 0.9f;
// Without a thread, the part of a frame a load may take: the rest of the frame's work stays within a
// phone's display rate.
constexpr std::chrono::milliseconds kStepBudget{8};
// Where frames are not paced by a clock, a load must take the same frames on every run, so its creation
// is spread by a count of steps (object records, component creations) in proportion to the frame's game
// time instead of by the wall clock: 32 in a frame of 1/72 s.
constexpr float kRepeatableStepsPerSecond = 32 * 72;
using WallClock = std::chrono::steady_clock;

// New root nodes go into the scene being made; an additive load gives the active scene back after each
// step.
class ActiveSceneWhileMaking {
  public:
    ActiveSceneWhileMaking(World& world_, Scene& making) : world(world_), previous(world_.ActiveScene()) {
        world.SetActiveScene(making);
    }
    ~ActiveSceneWhileMaking() { world.SetActiveScene(previous); }
    ActiveSceneWhileMaking(const ActiveSceneWhileMaking&) = delete;
    ActiveSceneWhileMaking& operator=(const ActiveSceneWhileMaking&) = delete;

  private:
    World& world;
    Scene& previous;
};
}  // namespace

class SceneLoadOperation : public AsyncOperation {
  public:
    void SetProgress(float value) { progress = value; }
    void Finish() {
        progress = 1;
        done = true;
    }
};

struct SceneManager::Load {
    std::string name;
    int buildIndex = -1;
    LoadMode mode = LoadMode::Single;
    std::shared_ptr<SceneLoadOperation> operation = std::make_shared<SceneLoadOperation>();
    std::thread worker;
    std::atomic<float> parsed{0};
    std::atomic<bool> finished{false};
    std::mutex mutex;
    std::unique_ptr<SceneFileParse> parse;  // while the file is read in steps
    std::unique_ptr<SceneDesc> desc;
    std::exception_ptr error;
    Scene* scene = nullptr;                     // once activation has begun
    std::unique_ptr<SceneInstantiation> making;  // while its nodes are created

    // Parses the file, all of it or, with a deadline, as much as fits before it; true once it is done.
    bool Parse(Assets& assets, std::optional<WallClock::time_point> deadline = std::nullopt) {
        try {
            if (!parse) parse = std::make_unique<SceneFileParse>(assets, "scenes/" + name + ".json");
            bool done = false;
            do {
                done = parse->Step();
                parsed = parse->Progress();
            } while (!done && (!deadline || WallClock::now() < *deadline));
            if (!done) return false;
            auto result = std::make_unique<SceneDesc>(std::move(parse->Desc()));
            result->name = name;
            parse.reset();
            std::lock_guard lock(mutex);
            desc = std::move(result);
        } catch (...) {
            parse.reset();
            std::lock_guard lock(mutex);
            error = std::current_exception();
        }
        finished = true;
        return true;
    }
};

SceneManager::SceneManager(World& world_) : world(world_) {}

SceneManager::~SceneManager() {
    for (auto& load : pending)
        if (load->worker.joinable()) load->worker.join();
}

SceneManager& SceneManager::Current() {
    return World::Current().Scenes();
}

void SceneManager::ReadBuildOrder() {
    Assets& assets = Assets::Current();
    const nlohmann::json doc = ReadContentJson(assets, "build.json");
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw ContentError("build.json", "/scenes", "expected a list of scene names");
    if (doc["scenes"].empty()) throw ContentError("build.json", "/scenes", "the build lists no scenes");
    std::vector<std::string> names;
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& n = doc["scenes"][i];
        if (!n.is_string())
            throw ContentError("build.json", "/scenes/" + std::to_string(i), "expected a scene name");
        names.push_back(n.get<std::string>());
        const std::string at = "/scenes/" + std::to_string(i);
        const std::string file = "scenes/" + names.back() + ".json";
        if (!JsonReader{"build.json"}.HasFile(assets, file, at))
            throw ContentError("build.json", at, "no scene file " + file);
    }
    buildOrder = std::move(names);
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildOrder.size(); ++i)
        if (buildOrder[i] == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildOrder.size())
        throw std::out_of_range("no scene at build index " + std::to_string(buildIndex));
    return LoadAsync(buildOrder[static_cast<size_t>(buildIndex)], mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(std::string_view name, LoadMode mode) {
    auto load = std::make_shared<Load>();
    load->name = std::string(name);
    load->buildIndex = BuildIndexOf(name);
    load->mode = mode;
    pending.push_back(load);
    if (threaded) StartWorker(*load);
    return load->operation;
}

void SceneManager::StartWorker(Load& load) {
    Assets& assets = world.Get<Assets>();
    load.worker = std::thread([&load, &assets] { load.Parse(assets); });
}

void SceneManager::LoadNow(std::string_view name, LoadMode mode) {
    Load load;
    load.name = std::string(name);
    load.buildIndex = BuildIndexOf(name);
    load.mode = mode;
    load.Parse(world.Get<Assets>());
    BeginActivation(load);
    ContinueActivation(load, true);
}

void SceneManager::ActivateReadyScenes() {
    // Loads activate in the order they were asked for; a held-back load holds back those after it.
    while (!pending.empty()) {
        const std::shared_ptr<Load> load = pending.front();
        if (!load->making && !ReadyToActivate(*load)) return;
        bool complete = false;
        try {
            if (!load->making) BeginActivation(*load);
            complete = ContinueActivation(*load, false);
        } catch (...) {
            pending.erase(pending.begin());
            throw;
        }
        if (!complete) return;
        pending.erase(pending.begin());
    }
}

bool SceneManager::ReadyToActivate(Load& load) {
    // Without a worker the file is read here, at once or a step budget per frame.
    if (!load.worker.joinable() && !load.finished)
        load.Parse(world.Get<Assets>(),
                   spreadOverFrames ? std::optional(WallClock::now() + kStepBudget) : std::nullopt);
    if (waitForLoads && load.worker.joinable()) {
        const auto start = WallClock::now();
        load.worker.join();
        waitedForLoaders += std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
    }
    // A load that failed says so at once: its activation may be held back for good, and its progress
    // never reaches the ready point a waiting caller looks for.
    if (load.finished && load.error) {
        if (load.worker.joinable()) load.worker.join();
        const std::exception_ptr error = load.error;
        pending.erase(pending.begin());
        std::rethrow_exception(error);
    }
    load.operation->SetProgress(std::min(load.parsed.load(), 1.0f) * kReadyPoint);
    if (!load.finished || !load.operation->allowSceneActivation) return false;
    if (load.worker.joinable()) load.worker.join();
    return true;
}

void SceneManager::BeginActivation(Load& load) {
    if (load.error) std::rethrow_exception(load.error);
    if (load.mode == LoadMode::Single) {
        std::vector<Scene*> others;
        for (const auto& s : world.LoadedScenes())
            if (s->Name() != "KeepAcrossLoads") others.push_back(s.get());
        load.scene = &world.AddScene(load.name, load.buildIndex);
        world.SetActiveScene(*load.scene);
        for (Scene* s : others)
            world.UnloadScene(*s);
    } else {
        load.scene = &world.AddScene(load.name, load.buildIndex);
    }
    load.scene->SetComplete(false);
    ActiveSceneWhileMaking active(world, *load.scene);
    load.making = std::make_unique<SceneInstantiation>(world, *load.desc);
}

bool SceneManager::ContinueActivation(Load& load, bool atOnce) {
    const auto deadline = WallClock::now() + kStepBudget;
    for (int steps = 1;; ++steps) {
        bool complete = false;
        {
            ActiveSceneWhileMaking active(world, *load.scene);
            complete = load.making->Step();
        }
        if (complete) {
            load.scene->SetComplete(true);
            load.desc.reset();
            load.operation->Finish();
            return true;
        }
        if (atOnce) continue;
        if (spreadOverFrames ? WallClock::now() >= deadline : steps >= RepeatableStepsThisFrame()) return false;
    }
}

int SceneManager::RepeatableStepsThisFrame() const {
    return std::max(1, static_cast<int>(std::lround(kRepeatableStepsPerSecond * world.GameClock().DeltaTime())));
}

}  // namespace engine
