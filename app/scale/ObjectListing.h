#pragma once
// `tenfold --list-objects [--units metric|imperial]`: loads the experience scene without a window, arranges
// and initialises it as a journey would, and prints one JSON object per scaler object, in arrangement order:
// name, size (metres), label (the exact label text, null without one), radius, angle, height, spin, fixed
// and cutoff. Content authors check their catalog with it.
#include <iosfwd>

#include "engine/program/Program.h"
#include "engine/program/ProgramOptions.h"

namespace engine {
class World;
}

namespace app {

// Declares the options and installs the mode; a mode installed earlier still runs when these options are
// absent.
void AddObjectListing(engine::ProgramHooks& hooks);

// The mode: the exit code, or -1 when the options do not ask for a listing. `--units` lists in that unit
// system without touching the stored setting.
int RunObjectListing(engine::World& world, const engine::ProgramOptions& options, std::ostream& out);
int RunObjectListing(engine::World& world, const engine::ProgramOptions& options);

}  // namespace app
