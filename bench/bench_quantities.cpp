// Size labels and parsing of the units library against the standard library's own number conversion, measured
// in the same run, and the heap allocations each operation makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "quantities/Mensurae.h"

#include "bench/AllocationCounter.h"

using namespace Mensurae;

using bench::allocations;

namespace {

// Label sizes across the journey's range, from sub-atomic to cosmic.
std::vector<double> LabelSizes() {
    std::vector<double> sizes;
    for (int power = -15; power <= 26; ++power)
        sizes.push_back(1.2345 * std::pow(10.0, power));
    return sizes;
}

// The groups size labels are chosen from in metric mode.
const std::vector<UnitGroup*>& MetricLabelGroups() {
    static UnitGroup tiny;
    static const std::vector<UnitGroup*> groups = [] {
        for (const IUnit* unit : {&SI<Distance>::Pico(), &SI<Distance>::Femto(), &SI<Distance>::Atto()}) {
            tiny.RegisterUnit(*unit);
        }
        return std::vector<UnitGroup*>{&UnitGroup::Scientific(), &UnitGroup::Molecular(),
                                       &UnitGroup::Astronomical(), &UnitGroup::CommonMetric(), &tiny};
    }();
    return groups;
}

void FormatAutoN2(benchmark::State& state) {
    const std::vector<double> sizes = LabelSizes();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Mensura::FormatAuto(Distance(sizes[i]), "N2", false, &MetricLabelGroups()));
        i = (i + 1) % sizes.size();
    }
}

void ToCharsTwoDecimals(benchmark::State& state) {
    const std::vector<double> sizes = LabelSizes();
    std::size_t i = 0;
    for (auto _ : state) {
        char digits[400];
        const auto written =
            std::to_chars(digits, digits + sizeof digits, sizes[i], std::chars_format::fixed, 2);
        std::string text;
        text.append(digits, written.ptr);
        benchmark::DoNotOptimize(text);
        i = (i + 1) % sizes.size();
    }
}

void ParseKilometres(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Distance::Parse("1.5 km"));
}

void FromChars(benchmark::State& state) {
    const std::string_view text = "1.5";
    for (auto _ : state) {
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(value);
    }
}

// Keeps each benchmark's time per iteration, by name, for the ratios printed after the run.
class TimeKeeper : public benchmark::ConsoleReporter {
  public:
    TimeKeeper() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            nanoseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // NaN for a benchmark left out by a filter.
    double Nanoseconds(const std::string& name) const {
        const auto found = nanoseconds.find(name);
        return found == nanoseconds.end() ? std::nan("") : found->second;
    }

  private:
    std::map<std::string, double> nanoseconds;
};

// A shared machine's load drifts over seconds, so each operation and its baseline run in alternating rounds;
// the ratio reported is the median of the rounds' ratios.
constexpr int Rounds = 7;

std::string RoundName(const char* name, int round) {
    return std::string(name) + "/round:" + std::to_string(round);
}

void RegisterRounds() {
    for (int round = 0; round < Rounds; ++round) {
        benchmark::RegisterBenchmark(RoundName("FormatAutoN2", round).c_str(), FormatAutoN2)
            ->MinWarmUpTime(0.05);
        benchmark::RegisterBenchmark(RoundName("ToCharsTwoDecimals", round).c_str(), ToCharsTwoDecimals)
            ->MinWarmUpTime(0.05);
        benchmark::RegisterBenchmark(RoundName("ParseKilometres", round).c_str(), ParseKilometres)
            ->MinWarmUpTime(0.05);
        benchmark::RegisterBenchmark(RoundName("FromChars", round).c_str(), FromChars)->MinWarmUpTime(0.05);
    }
}

double MedianRatio(const TimeKeeper& times, const char* measured, const char* baseline) {
    std::vector<double> ratios;
    for (int round = 0; round < Rounds; ++round) {
        ratios.push_back(times.Nanoseconds(RoundName(measured, round)) /
                         times.Nanoseconds(RoundName(baseline, round)));
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

template <class Operation>
long AllocationsOf(int calls, Operation operation) {
    const long before = allocations.load();
    for (int i = 0; i < calls; ++i)
        operation(i);
    return allocations.load() - before;
}

void ReportAllocations() {
    const std::vector<double> sizes = LabelSizes();
    const int calls = static_cast<int>(sizes.size());
    long longLabels = 0;  // labels too long for the string's own buffer need one allocation each
    for (double size : sizes) {
        longLabels += Mensura::FormatAuto(Distance(size), "N2", false, &MetricLabelGroups()).size() > 15;
    }
    const long formatAllocations = AllocationsOf(calls, [&](int i) {
        benchmark::DoNotOptimize(Mensura::FormatAuto(Distance(sizes[i]), "N2", false, &MetricLabelGroups()));
    });
    const long parseAllocations =
        AllocationsOf(1000, [](int) { benchmark::DoNotOptimize(Distance::Parse("1.5 km")); });
    const long longParseAllocations = AllocationsOf(1000, [](int) {
        benchmark::DoNotOptimize(Distance::Parse("  -1,234,567.890123456789e-3   Astronomical Units"));
    });
    const long tryParseAllocations = AllocationsOf(1000, [](int) {
        Distance out;
        benchmark::DoNotOptimize(Distance::TryParse("5 KM", out));
    });
    std::printf("heap allocations: FormatAuto %ld in %d calls (%ld results longer than 15 bytes)\n",
                formatAllocations, calls, longLabels);
    std::printf(
        "heap allocations: Parse(\"1.5 km\") %ld in 1000 calls; a long text %ld; failing TryParse %ld\n",
        parseAllocations, longParseAllocations, tryParseAllocations);
}

}  // namespace

int main(int argc, char** argv) {
    Culture::SetCurrent("en-US");
    Mensura::Initialise();
    RegisterRounds();
    benchmark::Initialize(&argc, argv);
    TimeKeeper times;
    benchmark::RunSpecifiedBenchmarks(&times);
    std::printf("median ratios of %d rounds, each against its baseline in the same round:\n", Rounds);
    std::printf("FormatAuto(\"N2\") / to_chars(2 decimals): %.2fx (budget 3x)\n",
                MedianRatio(times, "FormatAutoN2", "ToCharsTwoDecimals"));
    std::printf("Parse(\"1.5 km\") / from_chars(\"1.5\"): %.2fx (budget 3x)\n",
                MedianRatio(times, "ParseKilometres", "FromChars"));
    ReportAllocations();
    benchmark::Shutdown();
}
