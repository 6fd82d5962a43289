#include "app/scale/ObjectListing.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/player/SettingsManager.h"
#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerController.h"
#include "app/scale/ScalerObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScopedPrefs.h"
#include "engine/core/World.h"
#include "quantities/FloatText.h"

namespace app {

namespace {

constexpr const char* kListFlag = "--list-objects";
constexpr const char* kUnitsOption = "--units";
constexpr const char* kExperienceScene = "Scale";
constexpr float kFrameTime = 1.0f / 60;
// The arrangement runs at the end of the first frame; a few frames are plenty.
constexpr int kFramesToArrange = 10;
constexpr int kUsageError = 64;

// The float's shortest decimal form, so that 0.7f lists as 0.7 rather than as its binary expansion.
double Shortest(float value) {
    char text[32];
    const auto written = Mensurae::FloatToChars(text, text + sizeof text, value);
    double shortest = value;
    Mensurae::FloatFromChars(text, written.ptr, shortest);
    return shortest;
}

nlohmann::ordered_json Describe(const ScalerObject& so) {
    nlohmann::ordered_json entry;
    entry["name"] = so.Name;
    entry["size"] = so.Scale();
    const std::string& label = so.LabelText();
    entry["label"] = label.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(label);
    entry["radius"] = Shortest(so.Radius);
    entry["angle"] = Shortest(so.Angle);
    entry["height"] = Shortest(so.Height);
    entry["spin"] = Shortest(so.SpinDirection);
    entry["fixed"] = so.Placement.FixedPositionOnly;
    entry["cutoff"] = Shortest(so.MagnitudeCutoff());
    return entry;
}

void ListObjects(engine::World& world, std::ostream& out) {
    world.Scenes().LoadNow(kExperienceScene, engine::LoadMode::Single);
    ScaleDemoSetup* setup = ScaleDemoSetup::Current();
    if (!setup) throw std::runtime_error("the scene \"Scale\" has no ScaleDemoSetup");
    if (!ScalerController::Current())
        throw std::runtime_error("the scene \"Scale\" has no ScalerController to take the cut-off from");
    // As the flow controller does when a journey starts; the arrangement runs at the end of a frame.
    setup->Setup();
    for (int i = 0; i < kFramesToArrange && !setup->IsArranged(); ++i)
        world.Frame(kFrameTime);
    if (!setup->IsArranged()) throw std::runtime_error("the scene \"Scale\" did not arrange its objects");
    for (const auto& so : setup->ArrangedObjects())
        if (so) out << Describe(*so).dump() << '\n';
}

std::optional<UnitSystem> ParseUnits(const std::string& value) {
    if (value == "metric") return UnitSystem::Metric;
    if (value == "imperial") return UnitSystem::Imperial;
    return std::nullopt;
}

}  // namespace

void AddObjectListing(engine::ProgramHooks& hooks) {
    hooks.extraFlags.push_back(kListFlag);
    hooks.extraOptionsWithValue.push_back(kUnitsOption);
    hooks.extraHelp.push_back("--list-objects        print the arranged scaler objects as JSON lines");
    hooks.extraHelp.push_back("--units SYSTEM        label the listing in metric or imperial units");
    hooks.runMode = [earlier = hooks.runMode](engine::World& world, const engine::ProgramOptions& options) {
        const int code = RunObjectListing(world, options);
        return code < 0 && earlier ? earlier(world, options) : code;
    };
}

int RunObjectListing(engine::World& world, const engine::ProgramOptions& options) {
    return RunObjectListing(world, options, std::cout);
}

int RunObjectListing(engine::World& world, const engine::ProgramOptions& options, std::ostream& out) {
    const auto& extra = options.extra;
    if (std::find(extra.begin(), extra.end(), kListFlag) == extra.end()) return -1;
    std::optional<UnitSystem> units;
    for (size_t i = 0; i + 1 < extra.size(); ++i) {
        if (extra[i] != kUnitsOption) continue;
        units = ParseUnits(extra[i + 1]);
        if (!units) {
            std::cerr << "tenfold: --units takes metric or imperial, not \"" << extra[i + 1] << "\"\n";
            return kUsageError;
        }
    }
    // For a listing in other units the setting goes to a throw-away store; the viewer's is back afterwards.
    std::optional<engine::ScopedPrefs> throwAwayPrefs;
    if (units) {
        throwAwayPrefs.emplace("list-objects");
        SettingsManager::ActiveUnitSystem(*units);
    }
    ListObjects(world, out);
    return 0;
}

}  // namespace app
