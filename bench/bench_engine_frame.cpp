// Frame dispatch: what a frame costs per ticked component, against a baseline loop making the same virtual
// calls through a plain vector; and heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/World.h"

#include "bench/AllocationCounter.h"

using bench::allocations;

namespace {

constexpr int kComponents = 10000;

class Counter : public engine::Component {
  public:
    void OnTick() override { benchmark::DoNotOptimize(++ticks); }
    long ticks = 0;
};

void FrameDispatch(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kComponents; ++i)
        world.CreateNode("n").AddComponent<Counter>();
    world.Frame(0.02f);  // first ticks: every component starts
    world.Frame(0.02f);
    // Counted apart from the timing loop, which the harness itself allocates around.
    const long before = allocations.load();
    for (int i = 0; i < 1000; ++i)
        world.Frame(0.02f);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / 1000.0;
    long frames = 0;
    for (auto _ : state) {
        world.Frame(0.02f);
        ++frames;
    }
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(frames) * kComponents, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameDispatch)->Unit(benchmark::kMicrosecond);

// The floor: the same virtual calls with nothing else around them.
void BaselineVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Counter>> owned;
    std::vector<engine::Component*> list;
    {
        engine::World
            world;  // components need no world to tick directly, but constructing one keeps layouts alike
        for (int i = 0; i < kComponents; ++i) {
            owned.push_back(std::make_unique<Counter>());
            list.push_back(owned.back().get());
        }
        long frames = 0;
        for (auto _ : state) {
            for (engine::Component* c : list)
                c->OnTick();
            ++frames;
        }
        state.counters["ns_per_component"] =
            benchmark::Counter(static_cast<double>(frames) * kComponents,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}
BENCHMARK(BaselineVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
