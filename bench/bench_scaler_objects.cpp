// The scaler objects' frame: 10,000 objects with sizes spread evenly over 10^-18..10^27 m, arranged,
// initialised and labelled, stepped while the magnitude sweeps -20..27.5 over 1,000 frames, at a fixed
// magnitude, and while nothing is visible. In nanoseconds per object and frame and as a multiple of a
// baseline measured first in the same run, the frame of a world with as many components whose tick does
// nothing; and heap allocations per frame.
//
// The frame as it is rendered: the shipped catalog copied to 5,200 objects, each with its real model (its
// parts joined as the catalog joins them), swept the same way, with every shown renderer's world box read
// for each of two eyes after the frame from the frame's culling candidates, as the renderer's culling
// reads them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/AppComponents.h"
#include "app/scale/ObjectCatalog.h"
#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerController.h"
#include "app/scale/ScalerObject.h"
#include "app/scale/ScalerObjectInfo.h"
#include "engine/Engine.h"
#include "engine/audio/MixerAsset.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLists.h"
#include "engine/render/Shader.h"
#include "engine/render/TextMesh.h"

#include "bench/AllocationCounter.h"
#include "bench/CatalogCopies.h"

using bench::allocations;

namespace {

constexpr int kObjects = 10000;
constexpr int kCatalogObjects = 5200;
constexpr int kSweepFrames = 1000;
constexpr float kFrameTime = 1.0f / 60;
constexpr float kSweepFrom = -20;
constexpr float kSweepTo = 27.5f;
// Seventeen orders of magnitude below the smallest object: nothing is within any cut-off.
constexpr float kNothingVisible = -35;

std::shared_ptr<engine::Material> MaterialWith(const char* parameter, engine::PropertyType type) {
    auto shader = std::make_shared<engine::Shader>();
    engine::ShaderProperty property;
    property.id = engine::PropertyId(parameter);
    property.type = type;
    shader->properties.push_back(property);
    return std::make_shared<engine::Material>(shader);
}

// What the objects show: a cube each, or the models of the shipped catalog.
enum class Models { Cubes, Catalog };

// The experience scene reduced to what the objects need, with one info per object.
class Journey {
  public:
    explicit Journey(Models models_ = Models::Cubes)
        : prefs(std::filesystem::temp_directory_path() / "tenfold-bench-scaler-objects.json"),
          models(models_) {
        engine::Prefs::SetCurrent(&prefs);
        world = std::make_unique<engine::World>();
        engine::InstallEngine(*world);
        BuildController();
        BuildSetup();
        if (models == Models::Catalog)
            BuildCatalog();
        else
            BuildInfos();
        setup->Setup();
        world->Frame(kFrameTime);
        world->Frame(kFrameTime);
    }
    ~Journey() {
        world.reset();
        engine::Prefs::SetCurrent(nullptr);
    }

    void Step(float magnitude) {
        controller->ScaleMagnitude = magnitude;
        world->Frame(kFrameTime);
        if (models == Models::Catalog) ReadWorldBoxes();
    }
    int Objects() const { return models == Models::Catalog ? kCatalogObjects : kObjects; }
    bool Arranged() const {
        return setup->IsArranged() && setup->ArrangedObjects().size() == static_cast<size_t>(Objects());
    }

  private:
    void BuildController() {
        engine::Node& node = world->CreateNode("Scaler");
        world->BeginCreationBatch();
        controller = node.AddComponent<app::ScalerController>();
        // The filters the scale sounds sweep; nothing plays through them here.
        using Effect = engine::MixerAsset::Effect;
        controller->ScaleSoundGroup.mixer = std::make_shared<engine::MixerAsset>(
            std::vector<std::string>{},
            std::vector<engine::MixerAsset::Parameter>{{"Highpass", 0, Effect::HighPass, 10},
                                                       {"Lowpass", 0, Effect::LowPass, 22000}});
        world->EndCreationBatch();
        app::ScalerController::ScaleSource = app::ScalerController::ControlSource::Code;
    }

    // As in the experience scene, the templates (and so the objects and sticks made from them) stand
    // below the universe's node, and a stick's mesh on a child of its own.
    void BuildSetup() {
        engine::Node& universe = world->CreateNode("Universe");
        engine::Node& object = world->CreateNode("Scaler Object", &universe);
        object.SetActive(false);
        world->CreateNode("ModelHolder", &object);
        world->CreateNode("TextInfo", &object).AddComponent<engine::TextMesh>();
        world->CreateNode("UnitScaleGraphic", &object);
        object.AddComponent<app::ScalerObject>();
        engine::Node& stick = world->CreateNode("Location Stick", &universe);
        stick.SetActive(false);
        engine::Node& bar = world->CreateNode("Stick", &stick);
        bar.SetLocalPosition({0, 0.5f, 0});
        bar.SetLocalScale({0.006f, 1, 0.006f});
        bar.AddComponent<engine::MeshHolder>()->SetMesh(engine::BuiltinMesh("Cylinder"));
        bar.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            MaterialWith("_Color", engine::PropertyType::Color));
        engine::Node& node = world->CreateNode("Setup");
        world->BeginCreationBatch();
        setup = node.AddComponent<app::ScaleDemoSetup>();
        setup->ScalerObjectTemplate = object.GetComponent<app::ScalerObject>();
        setup->LocationStickTemplate = &stick;
        world->EndCreationBatch();
    }

    void BuildInfos() {
        const auto fade = MaterialWith("_Fade", engine::PropertyType::Float);
        for (int i = 0; i < kObjects; ++i) {
            engine::Node& node = world->CreateNode("Info");
            engine::Node& model = world->CreateNode("Model", &node);
            model.AddComponent<engine::MeshHolder>()->SetMesh(engine::BuiltinMesh("Cube"));
            model.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(fade);
            auto* info = node.AddComponent<app::ScalerObjectInfo>();
            info->Name = "Object " + std::to_string(i);
            info->Scale = std::pow(10.0, -18 + 45.0 * i / (kObjects - 1));
        }
    }

    // The records come from a copy of the catalog that names the shipped models.
    void BuildCatalog() {
        app::RegisterAppComponents();
        const std::filesystem::path content = TENFOLD_CONTENT_DIR;
        world->Get<engine::Assets>().SetRoots(
            {bench::CatalogCopies(content, kCatalogObjects), content, TENFOLD_GENERATED_CONTENT_DIR});
        world->CreateNode("Catalog").AddComponent<app::ObjectCatalog>();
    }

    // Culling reads each candidate's world box once per eye; the first eye's request gathers the frame's
    // candidates, which works out the world matrices of every moved object's subtree.
    void ReadWorldBoxes() {
        float extent = 0;
        engine::RenderLists& lists = world->Get<engine::RenderLists>();
        for (int eye = 0; eye < 2; ++eye)
            for (const engine::CullingCandidates::Entry& candidate : lists.Candidates())
                extent += candidate.bounds.extents.x;
        benchmark::DoNotOptimize(extent);
    }

    engine::Prefs prefs;
    Models models;
    std::unique_ptr<engine::World> world;
    app::ScalerController* controller = nullptr;
    app::ScaleDemoSetup* setup = nullptr;
};

float SweepMagnitude(int frame) {
    return kSweepFrom + (kSweepTo - kSweepFrom) * static_cast<float>(frame) / (kSweepFrames - 1);
}

using Clock = std::chrono::steady_clock;

// Nanoseconds per object per frame of the empty-tick world, measured first in the run.
double baselineNs = 0;

// Figures per object and frame: nanoseconds, and as a multiple of the baseline.
void Report(benchmark::State& state, long frames, Clock::duration spent, long allocated,
            int objects = kObjects) {
    const double ns =
        std::chrono::duration<double, std::nano>(spent).count() / (static_cast<double>(frames) * objects);
    state.counters["ns_per_object_frame"] = ns;
    if (baselineNs > 0) state.counters["x_baseline"] = ns / baselineNs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
}

// The floor: the world's frame with the same number of components whose tick does nothing.
class Idle : public engine::Component {
  public:
    void OnTick() override { benchmark::DoNotOptimize(this); }
};

void BaselineEmptyTicks(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kObjects; ++i)
        world.CreateNode("n").AddComponent<Idle>();
    world.Frame(kFrameTime);
    long frames = 0;
    const long before = allocations.load();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        world.Frame(kFrameTime);
        ++frames;
    }
    const Clock::duration spent = Clock::now() - start;
    baselineNs =
        std::chrono::duration<double, std::nano>(spent).count() / (static_cast<double>(frames) * kObjects);
    Report(state, frames, spent, allocations.load() - before);
}
BENCHMARK(BaselineEmptyTicks)->Unit(benchmark::kMicrosecond);

// One iteration is the whole sweep from -20 to 27.5; going back to the start is not counted.
void Sweep(benchmark::State& state, Models models) {
    Journey journey(models);
    if (!journey.Arranged()) state.SkipWithError("the objects were not arranged");
    long allocated = 0;
    long frames = 0;
    Clock::duration spent{};
    for (auto _ : state) {
        const long before = allocations.load();
        const Clock::time_point start = Clock::now();
        for (int f = 0; f < kSweepFrames; ++f)
            journey.Step(SweepMagnitude(f));
        spent += Clock::now() - start;
        allocated += allocations.load() - before;
        frames += kSweepFrames;
        state.PauseTiming();
        journey.Step(kSweepFrom);
        state.ResumeTiming();
    }
    Report(state, frames, spent, allocated, journey.Objects());
}
BENCHMARK_CAPTURE(Sweep, Cubes, Models::Cubes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Sweep, CatalogModelsRead, Models::Catalog)->Unit(benchmark::kMillisecond)->Iterations(5);

// Frames at a fixed magnitude: the shown objects' own work, without any switching of activity.
void SteadyAtOneMetre(benchmark::State& state) {
    Journey journey;
    for (int f = 0; f < 10; ++f)
        journey.Step(0);
    long frames = 0;
    const long before = allocations.load();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        journey.Step(0);
        ++frames;
    }
    Report(state, frames, Clock::now() - start, allocations.load() - before);
}
BENCHMARK(SteadyAtOneMetre)->Unit(benchmark::kMicrosecond);

// Frames in which every object is beyond its cut-off, after the hiding itself.
void NothingVisible(benchmark::State& state) {
    Journey journey;
    for (int f = 0; f < kSweepFrames; ++f)
        journey.Step(SweepMagnitude(f));
    for (int f = 0; f < 10; ++f)
        journey.Step(kNothingVisible);
    long frames = 0;
    const long before = allocations.load();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        journey.Step(kNothingVisible);
        ++frames;
    }
    Report(state, frames, Clock::now() - start, allocations.load() - before);
}
BENCHMARK(NothingVisible)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
