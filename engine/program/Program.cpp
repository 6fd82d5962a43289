#include "engine/program/Program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScopedPrefs.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/headset/Headset.h"
#include "engine/input/Input.h"
#include "engine/program/InputScript.h"
#include "engine/program/NoDisplayRun.h"
#include "engine/program/OptionParser.h"
#include "engine/program/Platform.h"
#include "engine/render/RenderLists.h"

namespace engine {

namespace {

constexpr double kDefaultHeadlessSeconds = 10;
constexpr const char* kNoOffscreenBuilt =
    "this build has no offscreen renderer (it was configured with TENFOLD_OFFSCREEN=OFF)";

// Sits between the world and the platform: adds the scripted input after the platform's own, and writes
// the trace once the frame is over.
class ProgramDriver : public FrameDriver {
  public:
    ProgramDriver(Platform& platform_, std::optional<InputScript> script_, std::ofstream* trace_,
                  const NoDisplayRun* sheetRun_, long (*allocationCount_)())
        : platform(platform_),
          script(std::move(script_)),
          trace(trace_),
          sheetRun(sheetRun_),
          allocationCount(allocationCount_) {}

    void PollInput(World& world) override {
        frameStart = std::chrono::steady_clock::now();
        loaderWaitAtStart = world.Scenes().WaitedForLoadersMs();
        if (allocationCount) allocationsAtStart = allocationCount();
        platform.PollInput(world);
        if (!script) return;
        // A run without a display may start its script late, once what it looks for is there.
        const double now = world.GameClock().Now();
        const std::optional<double> scriptTime = sheetRun ? sheetRun->ScriptTime(now) : now;
        if (scriptTime) script->Apply(world, *scriptTime);
    }
    void Render(World& world) override { platform.Render(world); }
    void EndFrame(World& world) override {
        // The frame's own work ends here: presenting it may wait for the GPU or the display, and writing
        // the trace is the measurement's, not the frame's. Nor is the wait for a scene loader's thread that
        // keeps an unpaced run repeatable: a run paced by a clock goes on with its frames meanwhile.
        const double frameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count() -
            (world.Scenes().WaitedForLoadersMs() - loaderWaitAtStart);
        const long allocations = allocationCount ? allocationCount() - allocationsAtStart : 0;
        platform.EndFrame(world);
        if (trace) WriteTrace(world, frameMs, allocations);
    }

  private:
    void WriteTrace(World& world, double frameMs, long allocations) {
        nlohmann::json frame;
        frame["t"] = world.GameClock().Now();
        frame["frame"] = world.GameClock().FrameCount();
        nlohmann::json scenes = nlohmann::json::array();
        for (const auto& s : world.LoadedScenes())
            if (s->Complete() && (s->BuildIndex() >= 0 || world.Scenes().BuildIndexOf(s->Name()) >= 0))
                scenes.push_back(s->Name());
        frame["scenes"] = std::move(scenes);
        const RenderStats& stats = world.Get<RenderLists>().lastFrame;
        frame["drawCalls"] = stats.drawCalls;
        frame["drawCallsPerEye"] = stats.drawCalls / std::max(stats.eyes, 1);
        frame["eyes"] = stats.eyes;
        frame["triangles"] = stats.triangles;
        // Where the head looks, as a heading in degrees: what a sensor or a headset turned.
        const Vec3 forward = world.Get<Headset>().HeadRotation() * Vec3(0, 0, 1);
        frame["headHeading"] = glm::degrees(std::atan2(forward.x, forward.z));
        frame["frameMs"] = frameMs;
        if (allocationCount) frame["allocations"] = allocations;
        FillTrace(frame);
        *trace << frame.dump() << '\n';
        // A full disk shows as a failed write sooner or later; the run stops rather than leave a short trace.
        if (!*trace)
            throw std::runtime_error("cannot write the trace file: " +
                                     std::generic_category().message(errno));
    }

    Platform& platform;
    std::optional<InputScript> script;
    std::ofstream* trace;
    const NoDisplayRun* sheetRun;
    long (*allocationCount)();
    std::chrono::steady_clock::time_point frameStart;
    double loaderWaitAtStart = 0;
    long allocationsAtStart = 0;
};

std::vector<std::filesystem::path> ContentRoots(const ProgramOptions& options) {
    std::filesystem::path content =
        options.content.empty() ? std::filesystem::path(TENFOLD_CONTENT_DIR) : options.content;
    std::error_code ec;
    if (!std::filesystem::is_directory(content, ec))
        throw std::runtime_error("the content folder " + content.string() + " does not exist");
    return {content, std::filesystem::path(TENFOLD_GENERATED_CONTENT_DIR)};
}

// Without a window the program still shows what it does: when the content plans a run for that case, the
// run is rendered offscreen onto a contact sheet.
std::unique_ptr<Platform> OpenNoDisplayRun(ProgramOptions& options, World& world,
                                           std::optional<NoDisplayRun>& run) {
    std::optional<NoDisplayRun> plan = NoDisplayRun::Load(world.Get<Assets>());
    if (!plan) return nullptr;
    ProgramOptions offscreen = options;
    plan->Apply(offscreen);
    std::unique_ptr<Platform> platform = MakeOffscreenPlatform();
    std::string error;
    if (!platform) {
        std::cerr << "tenfold: " << kNoOffscreenBuilt << "\n";
        return nullptr;
    }
    if (!platform->Open(offscreen, world, error)) {
        std::cerr << "tenfold: no offscreen rendering either: " << error << "\n";
        return nullptr;
    }
    options = std::move(offscreen);
    std::cerr << "tenfold: rendering offscreen instead; " << plan->Describe() << "\n";
    run = std::move(plan);
    return platform;
}

std::unique_ptr<Platform> OpenPlatform(ProgramOptions& options, World& world,
                                       std::optional<NoDisplayRun>& run) {
    std::string error;
    if (!options.headless) {
        if (auto desktop = MakeDesktopPlatform()) {
            if (desktop->Open(options, world, error)) return desktop;
            std::cerr << "tenfold: " << error << "\n";
        } else {
            std::cerr
                << "tenfold: this build has no desktop window (it was configured with TENFOLD_DESKTOP=OFF)\n";
        }
        if (auto offscreen = OpenNoDisplayRun(options, world, run)) return offscreen;
        std::cerr << "tenfold: running headless without rendering instead (see --help for --headless).\n";
        options.headless = options.noGpu = true;
    }
    std::unique_ptr<Platform> platform = options.noGpu ? MakeNoGpuPlatform() : MakeOffscreenPlatform();
    if (!platform) throw std::runtime_error(std::string(kNoOffscreenBuilt) + "; use --no-gpu");
    if (!platform->Open(options, world, error)) throw std::runtime_error(error);
    return platform;
}

void TakeDueScreenshots(Platform& platform, std::vector<ScreenshotRequest>& pending, double now) {
    while (!pending.empty() && pending.front().time <= now + 1e-9) {
        std::string error;
        if (!platform.SaveScreenshot(pending.front().file, error))
            throw std::runtime_error("screenshot " + pending.front().file.string() + ": " + error);
        std::cout << "tenfold: wrote " << pending.front().file.string() << " at t=" << now << "\n";
        pending.erase(pending.begin());
    }
}

int Run(ProgramOptions options, const ProgramHooks& hooks) {
    if (hooks.registerComponents) hooks.registerComponents();
    if (options.seed) Random::Seed(*options.seed);

    Prefs prefs(options.prefs.empty() ? Prefs::DefaultFile() : options.prefs);
    Prefs::SetCurrent(&prefs);

    World world;
    InstallEngine(world);
    world.Get<Assets>().SetRoots(ContentRoots(options));
    SceneManager& scenes = world.Scenes();
    scenes.ReadBuildOrder();

    if (hooks.runMode) {
        const int code = hooks.runMode(world, options);
        if (code >= 0) return code;
    }

    const bool prefsGiven = !options.prefs.empty();
    std::optional<NoDisplayRun> sheetRun;
    std::unique_ptr<Platform> platform = OpenPlatform(options, world, sheetRun);
    // A headless run, or one with a fixed frame time, is not paced by a clock: its frames are game time, and
    // a load finishes on the same frame in every run only if it is waited for.
    scenes.SetWaitForLoads(options.headless || options.fixedDt > 0);
    // A run paced by the display keeps its frames short where a load has no thread of its own.
    scenes.SetSpreadOverFrames(!options.headless && options.fixedDt == 0);
    // A headless run is a screen of the given size: scripted pointer events aim at it as a mouse would.
    if (options.headless) {
        Input& input = world.Get<Input>();
        input.SetScreenSize(Vec2(static_cast<float>(options.width), static_cast<float>(options.height)));
        input.SetPointerAims(!options.stereo);
    }
    // A run without a display shows the journey as a first-time viewer meets it, and leaves the viewer's
    // own settings alone.
    std::optional<ScopedPrefs> throwAwayPrefs;
    if (sheetRun && !prefsGiven) {
        throwAwayPrefs.emplace("no-display");
        std::cerr << "tenfold: the run starts from the first-run settings and leaves your own alone\n";
    }
    // The contact sheet's captions read the trace's keys, so they are filled for it too.
    if ((!options.trace.empty() || sheetRun) && hooks.registerTrace) hooks.registerTrace();

    std::optional<InputScript> script;
    if (!options.inputScript.empty()) script = InputScript::Load(options.inputScript);
    std::ofstream trace;
    if (!options.trace.empty()) {
        trace.open(options.trace);
        if (!trace) throw std::runtime_error("cannot write the trace file " + options.trace.string());
    }

    if (!options.audioOut.empty()) world.Get<AudioSystem>().RecordTo(options.audioOut);
    if (options.headless && !options.frames && !options.seconds) options.seconds = kDefaultHeadlessSeconds;
    ProgramDriver driver(*platform, std::move(script), trace.is_open() ? &trace : nullptr,
                         sheetRun ? &*sheetRun : nullptr, hooks.allocationCount);
    world.SetDriver(&driver);

    const std::string first = options.scene.empty() ? scenes.BuildOrder().at(0) : options.scene;
    scenes.LoadNow(first, LoadMode::Single);
    platform->PrepareFirstFrame(world);

    std::vector<ScreenshotRequest> shots = options.screenshots;
    std::stable_sort(shots.begin(), shots.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    for (int64_t frame = 0;; ++frame) {
        if (options.frames && frame >= *options.frames) break;
        world.Frame(platform->NextFrameTime());
        const double now = world.GameClock().Now();
        TakeDueScreenshots(*platform, shots, now);
        if (sheetRun && sheetRun->AfterFrame(world, *platform)) break;
        if (platform->QuitRequested()) break;
        if (options.seconds && now + 1e-9 >= *options.seconds) break;
    }
    if (sheetRun) {
        const std::filesystem::path sheet = sheetRun->Finish(world, *platform);
        std::cout << "tenfold: wrote the contact sheet " << sheet.string() << "\n";
    }
    world.SetDriver(nullptr);
    if (trace.is_open()) {
        trace.close();
        if (trace.fail())
            throw std::runtime_error("cannot write the trace file " + options.trace.string() + ": " +
                                     std::generic_category().message(errno));
    }
    if (!shots.empty())
        std::cerr << "tenfold: the run ended before " << shots.size() << " screenshot(s) were due\n";
    return 0;
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramHooks& hooks) {
    ParsedCommandLine parsed;
    try {
        parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), hooks);
    } catch (const UsageError& e) {
        std::cerr << "tenfold: " << e.what() << "\n";
        return 64;
    }
    if (parsed.help) {
        std::cout << HelpText(hooks);
        return 0;
    }
    try {
        return Run(std::move(parsed.options), hooks);
    } catch (const ContentError& e) {
        std::cerr << "tenfold: content error: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "tenfold: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace engine
