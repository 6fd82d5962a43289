#pragma once
// Scene loading by name or build index, replacing or additive. The file is parsed and its assets prepared
// on a worker thread (or over frames without one); the nodes are made on the main thread at the end of a
// frame once the load may activate, their creation spread over frames (see SceneInstantiation), and the
// load completes once the last of it is done. While activation is held back the load's progress stops at
// 0.9.
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/SceneFile.h"

namespace engine {

class World;

enum class LoadMode { Single, Additive };

class SceneManager {
  public:
    explicit SceneManager(World& world);
    ~SceneManager();

    static SceneManager& Current();

    // The scene names in build order, read from "build.json" ({"scenes": ["Boot", "Menu", ...]}); scene
    // NAME lives in "scenes/NAME.json".
    void ReadBuildOrder();
    void SetBuildOrder(std::vector<std::string> names) { buildOrder = std::move(names); }
    const std::vector<std::string>& BuildOrder() const { return buildOrder; }
    int BuildIndexOf(std::string_view name) const;

    std::shared_ptr<AsyncOperation> LoadAsync(std::string_view name, LoadMode mode);
    std::shared_ptr<AsyncOperation> LoadAsync(int buildIndex, LoadMode mode);
    // Loads at once on the calling thread (program start, tools, tests).
    void LoadNow(std::string_view name, LoadMode mode);

    // Without threads (or when asked) the parsing runs on the main thread at the end of a frame: all of it
    // in one, or, spread over frames, a few milliseconds in each, so that the frames stay short. The
    // creation of an activated scene is spread over frames either way: by those milliseconds, or else by
    // a count of steps in proportion to the frame's game time, so that a run not paced by a clock takes the
    // same frames every time.
    void SetThreaded(bool value) { threaded = value; }
    void SetSpreadOverFrames(bool value) { spreadOverFrames = value; }
    // With a fixed frame time the frames are not paced by a clock, so a load would take a different number
    // of frames on every run; waiting for the worker at the first end of frame keeps runs repeatable.
    void SetWaitForLoads(bool value) { waitForLoads = value; }
    // Milliseconds the main thread has spent so far waiting for workers so that a run stays repeatable:
    // the worker's time, not the frame's own work, which a run paced by a clock never waits for.
    double WaitedForLoadersMs() const { return waitedForLoaders; }

    // Called by the world at the end of each frame.
    void ActivateReadyScenes();
    bool Loading() const { return !pending.empty(); }

  private:
    struct Load;

    void StartWorker(Load& load);
    // Parsed and allowed to activate (a failed load throws here).
    bool ReadyToActivate(Load& load);
    // Adds the scene and makes its nodes; their creation follows in ContinueActivation.
    void BeginActivation(Load& load);
    // Creation steps up to the frame's allowance, or all of them; true once the load is complete.
    bool ContinueActivation(Load& load, bool atOnce);
    int RepeatableStepsThisFrame() const;

    World& world;
    std::vector<std::string> buildOrder;
    std::vector<std::shared_ptr<Load>> pending;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    bool threaded = false;  // the page's build has no threads
#else
    bool threaded = true;
#endif
    bool waitForLoads = false;
    bool spreadOverFrames = false;
    double waitedForLoaders = 0;
};

}  // namespace engine
