// The procedural cosmos: generating billboard clouds, in nanoseconds per billboard and as a multiple of a
// baseline measured first in the same run, a loop that writes the same five streams with nothing computed;
// every cloud of the journey's models built together, as at scene load; and the ambient animators' frame,
// per node, against a world whose components tick and do nothing, with the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/AppComponents.h"
#include "app/visuals/BillboardGenerator.h"
#include "app/visuals/GalaxyClusterGenerator.h"
#include "app/visuals/GalaxyGenerator.h"
#include "app/visuals/OrbitBody.h"
#include "app/visuals/OrbitController.h"
#include "app/visuals/RotateAtObject.h"
#include "app/visuals/Spinner.h"
#include "app/visuals/Wiggler.h"
#include "engine/Engine.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneInstantiation.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

#include "bench/AllocationCounter.h"

using bench::allocations;

namespace {

// The thread's own CPU time: the machine may be shared, and time spent waiting for a core is not the
// generators' cost.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};
constexpr int kBillboards = 20000;
constexpr int kNodes = 10000;
constexpr float kFrameTime = 1.0f / 60;

double streamsNs = 0;  // per billboard, the baseline of the generators
double idleNs = 0;     // per node and frame, the baseline of the animators

void ReportPerBillboard(benchmark::State& state, Clock::duration spent, long generated) {
    const double ns =
        std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(generated);
    state.counters["ns_per_billboard"] = ns;
    if (streamsNs > 0) {
        state.counters["x_baseline"] = ns / streamsNs;
        state.counters["ns_over_baseline"] = ns - streamsNs;
    }
}

// The floor: the five streams allocated at their final sizes and written with constants.
void BaselineWriteStreams(benchmark::State& state) {
    long generated = 0;
    Clock::duration spent{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto mesh = std::make_shared<engine::Mesh>();
        const auto n = static_cast<size_t>(kBillboards);
        std::vector<engine::Vec3> positions(4 * n);
        std::vector<engine::Vec2> uv0(4 * n);
        std::vector<engine::Vec2> uv1(4 * n);
        std::vector<engine::Color> colors(4 * n);
        std::vector<uint32_t> indices(6 * n);
        for (size_t i = 0; i < n; ++i) {
            const float f = static_cast<float>(i);
            for (size_t j = 0; j < 4; ++j) {
                positions[4 * i + j] = engine::Vec3(f);
                uv0[4 * i + j] = engine::Vec2(f);
                uv1[4 * i + j] = engine::Vec2(f);
                colors[4 * i + j] = engine::Color{f, f, f, f};
            }
            for (size_t k = 0; k < 6; ++k)
                indices[6 * i + k] = static_cast<uint32_t>(4 * i + k);
        }
        mesh->positions = std::move(positions);
        mesh->uv0 = std::move(uv0);
        mesh->uv1 = std::move(uv1);
        mesh->colors = std::move(colors);
        mesh->indices = std::move(indices);
        benchmark::DoNotOptimize(mesh.get());
        spent += Clock::now() - start;
        generated += kBillboards;
    }
    streamsNs = std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(generated);
    ReportPerBillboard(state, spent, generated);
}
BENCHMARK(BaselineWriteStreams)->Unit(benchmark::kMillisecond);

class Clouds {
  public:
    Clouds() : prefs(std::filesystem::temp_directory_path() / "tenfold-bench-clouds.json") {
        engine::Prefs::SetCurrent(&prefs);
        world = std::make_unique<engine::World>();
        engine::InstallEngine(*world);
        app::RegisterAppComponents();
        world->Get<engine::Assets>().SetRoots({std::filesystem::path(TENFOLD_CONTENT_DIR),
                                               std::filesystem::path(TENFOLD_GENERATED_CONTENT_DIR)});
    }
    ~Clouds() {
        world.reset();
        engine::Prefs::SetCurrent(nullptr);
    }

    // A node with a billboard generator and, when given, a driver; created as a scene load creates them.
    template <class Driver = void, class F>
    app::BillboardGenerator& Make(F&& fill) {
        engine::Node& node = world->CreateNode("Cloud");
        world->BeginCreationBatch();
        auto* generator = node.AddComponent<app::BillboardGenerator>();
        generator->AutoGenerate = false;
        if constexpr (!std::is_void_v<Driver>)
            fill(*generator, *node.AddComponent<Driver>());
        else
            fill(*generator);
        world->EndCreationBatch();
        return *generator;
    }

    engine::Prefs prefs;
    std::unique_ptr<engine::World> world;
};

// The billboard generator alone, placing its centres in a ball.
void GenerateBall(benchmark::State& state) {
    Clouds clouds;
    app::BillboardGenerator& generator = clouds.Make([](app::BillboardGenerator& g) {
        g.Distribution = app::BillboardGenerator::DistributionType::Sphere;
        g.Billboards = kBillboards;
        g.TextureAtlasSize = 2;
    });
    long generated = 0;
    Clock::duration spent{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(generator.Generate().get());
        spent += Clock::now() - start;
        generated += kBillboards;
    }
    ReportPerBillboard(state, spent, generated);
}
BENCHMARK(GenerateBall)->Unit(benchmark::kMillisecond);

// A galaxy: a disc point, two values and a bilinear read of its picture per billboard.
void GenerateGalaxy(benchmark::State& state) {
    Clouds clouds;
    auto picture = clouds.world->Get<engine::Assets>().Load<engine::Texture2D>("textures/galaxy-barred.png");
    app::GalaxyGenerator* galaxy = nullptr;
    app::BillboardGenerator& generator = clouds.Make<app::GalaxyGenerator>([&](auto& g, auto& d) {
        g.Distribution = app::BillboardGenerator::DistributionType::Function;
        g.Billboards = kBillboards;
        g.TextureAtlasSize = 2;
        d.textureSource = picture;
        galaxy = &d;
    });
    long generated = 0;
    Clock::duration spent{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(generator.Generate().get());
        spent += Clock::now() - start;
        generated += kBillboards;
    }
    ReportPerBillboard(state, spent, generated);
}
BENCHMARK(GenerateGalaxy)->Unit(benchmark::kMillisecond);

// Clusters and filaments: the positions computed first, then streamed through; counted per billboard of
// the finished cloud.
void GenerateClusters(benchmark::State& state) {
    Clouds clouds;
    long generated = 0;
    Clock::duration spent{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        app::BillboardGenerator& generator = clouds.Make<app::GalaxyClusterGenerator>([](auto& g, auto& d) {
            g.Distribution = app::BillboardGenerator::DistributionType::Function;
            d.ClusterCount = 20;
            d.MinClusterCount = 200;
            d.MaxClusterCount = 600;
            d.MinClusterRadius = 0.02f;
            d.MaxClusterRadius = 0.08f;
            d.ClusterConnectionDensity = 1000;
            d.MaxConnectionsPerCluster = 3;
            d.DistantSingletons = 500;
        });
        spent += Clock::now() - start;
        generated += generator.Billboards;
        // Destroyed untimed, and freed with the frame's end, so that each build reuses freed memory as the
        // baseline's does.
        clouds.world->DestroyNow(generator.GetNode());
        clouds.world->Frame(kFrameTime);
    }
    ReportPerBillboard(state, spent, generated);
}
BENCHMARK(GenerateClusters)->Unit(benchmark::kMillisecond);

// Every model of the journey that holds a cloud, built together as the scene load builds them.
void AllJourneyClouds(benchmark::State& state) {
    Clouds clouds;
    std::vector<std::string> models;
    // Models live in a folder per family: models/family/variant.prefab.json.
    const std::filesystem::path content(TENFOLD_CONTENT_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "models")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("BillboardGenerator") != std::string::npos)
            models.push_back(entry.path().lexically_relative(content).generic_string());
    }
    std::vector<engine::SceneDesc> descs;
    for (const std::string& m : models)
        descs.push_back(engine::ParseSceneFile(clouds.world->Get<engine::Assets>(), m));
    long billboards = 0;
    std::vector<engine::Node*> roots;
    Clock::duration spent{};
    long builds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const engine::SceneDesc& desc : descs)
            for (engine::Node* root : engine::InstantiateScene(*clouds.world, desc))
                roots.push_back(root);
        spent += Clock::now() - start;
        ++builds;
        state.PauseTiming();
        billboards = 0;
        for (app::BillboardGenerator* g : clouds.world->FindAll<app::BillboardGenerator>())
            billboards += g->Billboards;
        for (engine::Node* root : roots)
            clouds.world->DestroyNow(*root);
        clouds.world->Frame(kFrameTime);  // frees what was destroyed
        roots.clear();
        state.ResumeTiming();
    }
    state.counters["cpu_ms_per_build"] =
        std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(builds);
    state.counters["models"] = static_cast<double>(models.size());
    state.counters["billboards"] = static_cast<double>(billboards);
}
BENCHMARK(AllJourneyClouds)->Unit(benchmark::kMillisecond)->Iterations(5);

// The animators' frame: kNodes nodes each carrying one animator, per node and frame.
class Idle : public engine::Component {
  public:
    void OnTick() override { benchmark::DoNotOptimize(this); }
};

template <class Setup>
void AnimatorFrames(benchmark::State& state, Setup&& setup, bool baseline) {
    Clouds clouds;
    app::ResetSharedState();
    setup(*clouds.world);
    clouds.world->Frame(kFrameTime);
    long frames = 0;
    const long before = allocations.load();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        clouds.world->Frame(kFrameTime);
        ++frames;
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                      (static_cast<double>(frames) * kNodes);
    if (baseline) idleNs = ns;
    state.counters["ns_per_node_frame"] = ns;
    if (idleNs > 0 && !baseline) state.counters["ns_over_baseline"] = ns - idleNs;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
}

void BaselineIdleTicks(benchmark::State& state) {
    AnimatorFrames(
        state,
        [](engine::World& w) {
            for (int i = 0; i < kNodes; ++i)
                w.CreateNode("n").AddComponent<Idle>();
        },
        true);
}
BENCHMARK(BaselineIdleTicks)->Unit(benchmark::kMicrosecond);

void Wigglers(benchmark::State& state) {
    AnimatorFrames(
        state,
        [](engine::World& w) {
            for (int i = 0; i < kNodes; ++i) {
                auto* wiggler = w.CreateNode("n").AddComponent<app::Wiggler>();
                wiggler->AngleExtents = {20, 30, 20};
                wiggler->Speed = 0.2f;
                wiggler->XYZ_Separation = 7;
            }
        },
        false);
}
BENCHMARK(Wigglers)->Unit(benchmark::kMicrosecond);

void Spinners(benchmark::State& state) {
    AnimatorFrames(
        state,
        [](engine::World& w) {
            for (int i = 0; i < kNodes; ++i)
                w.CreateNode("n").AddComponent<app::Spinner>();
        },
        false);
}
BENCHMARK(Spinners)->Unit(benchmark::kMicrosecond);

void OrbitBodies(benchmark::State& state) {
    AnimatorFrames(
        state,
        [](engine::World& w) {
            auto* controller = w.CreateNode("Sun").AddComponent<app::OrbitController>();
            for (int i = 0; i < kNodes; ++i) {
                auto* body = w.CreateNode("n").AddComponent<app::OrbitBody>();
                body->Controller = controller;
                body->RelativeDistance = 1 + static_cast<float>(i % 7);
                body->RelativeSize = 1;
                body->RelativeTime = 3;
            }
        },
        false);
}
BENCHMARK(OrbitBodies)->Unit(benchmark::kMicrosecond);

// Without a player the eye is at the origin: every node turns to face away from it.
void RotateAtObjects(benchmark::State& state) {
    AnimatorFrames(
        state,
        [](engine::World& w) {
            for (int i = 0; i < kNodes; ++i) {
                engine::Node& node = w.CreateNode("n");
                const auto f = static_cast<float>(i);
                node.SetLocalPosition({std::sin(f) * 10, 1 + static_cast<float>(i % 5), std::cos(f) * 10});
                node.AddComponent<app::RotateAtObject>();
            }
        },
        false);
}
BENCHMARK(RotateAtObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

// A cloud's streams are megabytes. Freed memory is kept by the process instead of going back to the system,
// so that every build writes pages already mapped: the kernel's first touch of fresh pages is paid once at
// scene load, and would otherwise fall unevenly on the baseline and the generators depending on which
// freed what last.
int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest the C library accepts
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
