#include "engine/core/ScopedPrefs.h"

#include <unistd.h>

#include <system_error>

namespace engine {

namespace {

// A file left behind by an earlier run that had the same process id must not leak its values in.
std::filesystem::path FreshFile(const std::string& purpose) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tenfold-" + purpose + "-" + std::to_string(::getpid()) + ".json");
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return file;
}

}  // namespace

ScopedPrefs::ScopedPrefs(const std::string& purpose)
    : previous(&Prefs::Current()), store(FreshFile(purpose)) {
    Prefs::SetCurrent(&store);
}

ScopedPrefs::~ScopedPrefs() {
    Prefs::SetCurrent(previous);
    std::error_code ignored;
    std::filesystem::remove(store.File(), ignored);
}

}  // namespace engine
