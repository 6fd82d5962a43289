#pragma once
// A preference store that stands in for the installed one while it lives: for runs that must neither read
// nor change the viewer's settings. It keeps its values in a file of its own in the temporary folder, which
// starts empty and is removed when it goes; the store installed before is back in place then, also when
// the run ends in an error.
#include <filesystem>
#include <string>

#include "engine/core/Prefs.h"

namespace engine {

class ScopedPrefs {
  public:
    // `purpose` names the file: "tenfold-<purpose>-<process id>.json". Throws std::logic_error when no store
    // is installed.
    explicit ScopedPrefs(const std::string& purpose);
    ~ScopedPrefs();
    ScopedPrefs(const ScopedPrefs&) = delete;
    ScopedPrefs& operator=(const ScopedPrefs&) = delete;

  private:
    Prefs* previous;
    Prefs store;
};

}  // namespace engine
