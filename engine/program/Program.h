#pragma once
// The tenfold program: parses the options, prepares the world and its content, picks a platform and runs
// the frames. The app passes in what only it knows.
#include <functional>
#include <string>
#include <vector>

#include "engine/program/ProgramOptions.h"

namespace engine {

class World;

struct ProgramHooks {
    // Registers the app's component classes (before any scene is read).
    std::function<void()> registerComponents;
    // Adds the app's trace keys.
    std::function<void()> registerTrace;
    // An app mode that replaces the frame loop (e.g. listing the arranged objects); returns the exit code,
    // or -1 when the options do not ask for it.
    std::function<int(World&, const ProgramOptions&)> runMode;
    // Lines for --help about the app's extra options.
    std::vector<std::string> extraHelp;
    // App options taking a value, passed through in ProgramOptions::extra as "name" and "value".
    std::vector<std::string> extraOptionsWithValue;
    std::vector<std::string> extraFlags;
    // The heap allocations made so far on the calling thread, where the program counts them (a measuring
    // build); the trace then reports each frame's own.
    long (*allocationCount)() = nullptr;
};

int RunProgram(int argc, char** argv, const ProgramHooks& hooks);

}  // namespace engine
