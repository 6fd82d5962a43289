// The shipped experience scene drawn offscreen in stereo at 640x360 while the magnitude sweeps -20..27.5
// over 1,000 frames: with the shipped catalog, and with it copied to 5,200 objects. Per frame: the main
// thread's logic (the world's frame up to drawing) and submission (drawing both eyes), as wall time and as
// the thread's own CPU time, at the median, the 95th percentile and the worst frame; draw calls per eye;
// and the large catalog against the shipped one. The GPU's own work is not waited for.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppComponents.h"
#include "app/player/PlayerController.h"
#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerController.h"
#include "engine/Engine.h"
#include "engine/backend/offscreen/OffscreenPlatform.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/headset/Headset.h"
#include "engine/render/RenderLists.h"

#include "bench/CatalogCopies.h"
#include "bench/ShownExperience.h"

namespace {

constexpr int kSweepFrames = 1000;
constexpr float kFrameTime = 1.0f / 72;
constexpr float kSweepFrom = -20;
constexpr float kSweepTo = 27.5f;

// Wall time and the calling thread's CPU time, in milliseconds.
struct Stopwatch {
    static double Wall() {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    static double Cpu() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }
};

struct FrameCost {
    double logicMs = 0, submitMs = 0, logicCpuMs = 0, submitCpuMs = 0;
};

// Stands between the world and the offscreen platform and times the frame's two halves.
class TimedDriver : public engine::FrameDriver {
  public:
    explicit TimedDriver(engine::OffscreenPlatform& platform_) : platform(platform_) {}

    void PollInput(engine::World& world) override {
        wall = Stopwatch::Wall();
        cpu = Stopwatch::Cpu();
        platform.PollInput(world);
    }
    void Render(engine::World& world) override {
        const double renderWall = Stopwatch::Wall(), renderCpu = Stopwatch::Cpu();
        last.logicMs = renderWall - wall;
        last.logicCpuMs = renderCpu - cpu;
        platform.Render(world);
        last.submitMs = Stopwatch::Wall() - renderWall;
        last.submitCpuMs = Stopwatch::Cpu() - renderCpu;
    }
    void EndFrame(engine::World& world) override { platform.EndFrame(world); }

    FrameCost last;

  private:
    engine::OffscreenPlatform& platform;
    double wall = 0, cpu = 0;
};

class JourneyScene {
  public:
    // `objects` records made from the shipped catalog; 0 keeps the shipped catalog itself.
    bool Open(int objects, std::string& error) {
        engine::Prefs::SetCurrent(&prefs);
        engine::InstallEngine(world);
        app::RegisterAppComponents();
        const std::filesystem::path content = TENFOLD_SOURCE_DIR "/content";
        std::vector<std::filesystem::path> roots = {content,
                                                    std::filesystem::path(TENFOLD_BINARY_DIR) / "content"};
        if (objects > 0) roots.insert(roots.begin(), bench::CatalogCopies(content, objects));
        world.Get<engine::Assets>().SetRoots(roots);
        engine::ProgramOptions options;
        options.width = 640;
        options.height = 360;
        options.stereo = true;
        if (!platform.Open(options, world, error)) return false;
        world.SetDriver(&driver);
        bench::ShowExperience(world, [this] { world.Frame(kFrameTime); });
        return true;
    }
    ~JourneyScene() { engine::Prefs::SetCurrent(nullptr); }

    FrameCost Step(float magnitude) {
        app::ScalerController::Current()->ScaleMagnitude = magnitude;
        world.Frame(kFrameTime);
        return driver.last;
    }
    int DrawCallsPerEye() {
        const engine::RenderStats& stats = world.Get<engine::RenderLists>().lastFrame;
        return stats.drawCalls / std::max(stats.eyes, 1);
    }
    size_t Objects() const { return app::ScaleDemoSetup::Current()->ArrangedObjects().size(); }

  private:
    engine::Prefs prefs{std::filesystem::temp_directory_path() / "tenfold-bench-journey-objects.json"};
    engine::World world;
    engine::OffscreenPlatform platform;
    TimedDriver driver{platform};
};

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(p / 100 * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(rank, values.size() - 1)];
}

// The 95th-percentile frame (logic plus submission) of the shipped catalog, measured first.
double shippedP95 = 0;

void SweepFrames(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    JourneyScene scene;
    std::string error;
    if (!scene.Open(objects, error)) {
        state.SkipWithError(("no offscreen rendering: " + error).c_str());
        return;
    }
    std::vector<double> frame, logic, submit, frameCpu, logicCpu;
    int mostDraws = 0;
    for (auto _ : state) {
        for (int f = 0; f < kSweepFrames; ++f) {
            const FrameCost c =
                scene.Step(kSweepFrom + (kSweepTo - kSweepFrom) * static_cast<float>(f) / (kSweepFrames - 1));
            frame.push_back(c.logicMs + c.submitMs);
            logic.push_back(c.logicMs);
            submit.push_back(c.submitMs);
            frameCpu.push_back(c.logicCpuMs + c.submitCpuMs);
            logicCpu.push_back(c.logicCpuMs);
            mostDraws = std::max(mostDraws, scene.DrawCallsPerEye());
        }
    }
    const double p95 = Percentile(frame, 95);
    if (objects == 0) shippedP95 = p95;
    state.counters["objects"] = static_cast<double>(scene.Objects());
    state.counters["frame_ms_p50"] = Percentile(frame, 50);
    state.counters["frame_ms_p95"] = p95;
    state.counters["frame_ms_max"] = *std::max_element(frame.begin(), frame.end());
    state.counters["cpu_ms_p95"] = Percentile(frameCpu, 95);
    state.counters["logic_ms_p95"] = Percentile(logic, 95);
    state.counters["logic_cpu_ms_p50"] = Percentile(logicCpu, 50);
    state.counters["logic_cpu_ms_p95"] = Percentile(logicCpu, 95);
    state.counters["submit_ms_p95"] = Percentile(submit, 95);
    state.counters["draws_per_eye_max"] = mostDraws;
    if (objects > 0 && shippedP95 > 0) state.counters["x_shipped_p95"] = p95 / shippedP95;
}
BENCHMARK(SweepFrames)->Arg(0)->Arg(5200)->ArgName("objects")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
