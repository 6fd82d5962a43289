#pragma once
// What the content fuzzers share: a scratch content folder of their own in front of the real content, a
// world with every component registered, and a preference store on a scratch file. A fuzz input is written
// into the scratch folder as the file under test and read the way the program reads it; a content error
// is the expected answer to a bad input, anything else that escapes is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppComponents.h"
#include "engine/Engine.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace fuzz {

inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("tenfold-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "fuzz");
        app::RegisterAppComponents();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return dir;
    }();
    return folder;
}

inline void WriteScratch(const std::string& relative, const uint8_t* data, size_t size) {
    std::ofstream(ScratchFolder() / relative, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void WriteScratch(const std::string& relative, const std::string& text) {
    WriteScratch(relative, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A world reading the scratch folder first and the real content after it.
struct FuzzWorld {
    FuzzWorld() : prefs(ScratchFolder() / "prefs.json") {
        engine::Prefs::SetCurrent(&prefs);
        app::ResetSharedState();
        world = std::make_unique<engine::World>();
        engine::InstallEngine(*world);
        world->Get<engine::Assets>().SetRoots({ScratchFolder(), TENFOLD_SOURCE_DIR "/content"});
        world->Scenes().SetThreaded(false);
    }
    ~FuzzWorld() {
        world.reset();
        engine::Prefs::SetCurrent(nullptr);
    }

    // Loads scenes/NAME.json from the scratch folder, as the program loads a scene.
    void LoadScene(const std::string& name) { world->Scenes().LoadNow(name, engine::LoadMode::Additive); }

    engine::Prefs prefs;
    std::unique_ptr<engine::World> world;
};

// Runs `read`; a content error (or another error the program reports and exits on) is a fine answer.
template <class F>
void Expecting(F&& read) {
    try {
        read();
    } catch (const engine::ContentError&) {
    } catch (const std::exception&) {
    }
}

}  // namespace fuzz
