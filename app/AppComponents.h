#pragma once

namespace app {

// Makes every app component class known to scene files by its name.
void RegisterAppComponents();

// Puts back every static value the app's components share across worlds (flags between the controllers,
// counters, caches) as a fresh run of the program starts with them. A world made after it behaves as the
// program's first; every test of the app calls it before it builds its world.
void ResetSharedState();

}  // namespace app
