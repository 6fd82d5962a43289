#pragma once

namespace app {

// Makes every app component class known to scene files by its name.
void RegisterAppComponents();

}  // namespace app
