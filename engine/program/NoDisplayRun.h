#pragma once
// What the program does when it cannot open a window: it renders a run offscreen as the content's
// "no-display.json" describes it (an input script that starts the run, a frame time, a frame size, when to
// stop) and keeps a frame every few seconds on a contact sheet, captioned from the trace's keys.
//
// {"input": "no-display-input.json", "startWhen": {"menuActive": true},
//  "frameTime": 0.1, "size": [800, 450], "limit": 900,
//  "until": {"flow": "Freeform", "clip": 9}, "after": 3,
//  "sheet": "out/journey.png", "first": 1, "every": 6, "columns": 5, "frameSize": [384, 216],
//  "caption": "t {t:0} s[  10^{scaleMagnitude:1} m]"}
//
// The input script's times count from the frame in which the trace first shows the values of
// "startWhen" (from the start without it): scenes load beside a fixed frame time that does not wait for
// them, so a script timed from the start could look for an item before it is there. "until" ends the run
// "after" seconds once every key of the trace has the given value; "limit" ends it at that game time in any
// case. The sheet's path is relative to the working folder. In the caption, "{key}" is a trace value,
// "{key:N}" a number with N decimals, and a part in [brackets] is left out while a key in it has no value.
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/program/ContactSheet.h"
#include "engine/program/ProgramOptions.h"

namespace engine {

class Assets;
class Platform;
class World;

class NoDisplayRun {
  public:
    static constexpr const char* kPlanFile = "no-display.json";

    // The plan of the content; none when the content has no plan. Throws ContentError for a bad plan.
    static std::optional<NoDisplayRun> Load(Assets& assets);

    // Fits the options to the plan where the viewer gave none: offscreen rendering, the frame time and
    // size, the input script and the time limit. A run that starts another scene keeps its own input.
    void Apply(ProgramOptions& options);
    // Where the sheet goes, and how often it takes a frame, in words.
    std::string Describe() const;

    // The input script's clock at game time `now`; none while the plan's script has not started. A script
    // the viewer gave runs on game time.
    std::optional<double> ScriptTime(double now) const;
    // After each frame: takes it onto the sheet when one is due. True once the run is over.
    bool AfterFrame(World& world, Platform& platform);
    // Takes the last frame and writes the sheet; returns its path. Throws std::runtime_error naming the
    // file when it cannot be written.
    std::filesystem::path Finish(World& world, Platform& platform);

  private:
    NoDisplayRun(ContactSheet::Layout layout) : sheet(layout) {}

    void KeepPace();
    void Take(World& world, Platform& platform, const nlohmann::json& frame);
    // Does the trace frame hold every value of `values`?
    static bool Matches(const nlohmann::json& values, const nlohmann::json& frame);

    std::filesystem::path input;
    nlohmann::json startWhen = nlohmann::json::object();
    float frameTime = 0.1f;
    int width = 800, height = 450;
    double limit = 900;
    nlohmann::json until = nlohmann::json::object();
    double after = 0;
    std::filesystem::path output = "out/journey.png";
    double first = 0, every = 6;
    std::string caption = "t {t:0} s";

    ContactSheet sheet;
    double nextFrame = 0;
    double lastTaken = -1;
    bool planScript = false;  // the run plays the plan's input script
    std::optional<double> scriptStart;
    std::optional<std::chrono::steady_clock::time_point> lastPaced;
    std::optional<double> endAt;
};

}  // namespace engine
