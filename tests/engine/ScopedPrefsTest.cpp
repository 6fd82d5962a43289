// A throw-away preference store: the run's settings go to it, the viewer's own store is untouched and back in
// place afterwards.
#include "engine/core/ScopedPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

class ScopedPrefsTest : public testing::Test {
  protected:
    ScopedPrefsTest()
        : dir(fs::path(testing::TempDir()) /
              ("tenfold_scoped_prefs_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        viewer.emplace(dir / "prefs.json");
        viewer->SetInt("UnitSystem", 1);
        Prefs::SetCurrent(&*viewer);
    }
    ~ScopedPrefsTest() override {
        Prefs::SetCurrent(nullptr);
        fs::remove_all(dir);
    }

    fs::path dir;
    std::optional<Prefs> viewer;
};

TEST_F(ScopedPrefsTest, TheRunStartsFromNothingAndLeavesTheViewersStoreAsItWas) {
    fs::path scopedFile;
    {
        const ScopedPrefs scoped("scoped-prefs-test");
        Prefs& run = Prefs::Current();
        ASSERT_NE(&run, &*viewer);
        scopedFile = run.File();
        EXPECT_FALSE(run.HasKey("UnitSystem"));
        run.SetInt("UnitSystem", 0);
        run.SetInt("MusicOnly", 1);
        EXPECT_TRUE(fs::exists(scopedFile));
    }
    EXPECT_EQ(&Prefs::Current(), &*viewer);
    EXPECT_FALSE(fs::exists(scopedFile)) << "the throw-away file is removed";
    EXPECT_EQ(Prefs(dir / "prefs.json").GetInt("UnitSystem", -1), 1);
    EXPECT_FALSE(Prefs(dir / "prefs.json").HasKey("MusicOnly"));
}

TEST_F(ScopedPrefsTest, AnErrorInTheRunPutsTheViewersStoreBack) {
    try {
        const ScopedPrefs scoped("scoped-prefs-test");
        throw std::runtime_error("the run failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(&Prefs::Current(), &*viewer);
}

TEST_F(ScopedPrefsTest, AFileLeftBehindByAnEarlierRunIsNotReadIn) {
    fs::path scopedFile;
    {
        const ScopedPrefs scoped("scoped-prefs-test");
        scopedFile = Prefs::Current().File();
    }
    // As a run that was killed would leave it, under the same process id.
    Prefs(scopedFile).SetInt("MusicOnly", 1);
    const ScopedPrefs scoped("scoped-prefs-test");
    EXPECT_FALSE(Prefs::Current().HasKey("MusicOnly"));
}

}  // namespace
}  // namespace engine
