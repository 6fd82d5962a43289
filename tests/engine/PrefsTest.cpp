#include "engine/core/Prefs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class PrefsTest : public testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) /
              ("tenfold_prefs_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(PrefsTest, RoundTripThroughTheFile) {
    const fs::path file = dir / "nested" / "tenfold" / "prefs.json";  // folders are created on first write
    {
        Prefs prefs(file);
        EXPECT_FALSE(fs::exists(file)) << "a missing file is not created by reading";
        EXPECT_EQ(prefs.GetInt("UnitSystem", 7), 7);
        prefs.SetInt("UnitSystem", 1);
        prefs.SetInt("MusicOnly", -3);
        prefs.SetInt("Gone", 5);
        prefs.DeleteKey("Gone");
        EXPECT_EQ(prefs.File(), file);
    }
    EXPECT_EQ(nlohmann::json::parse(Read(file)), nlohmann::json({{"UnitSystem", 1}, {"MusicOnly", -3}}));
    EXPECT_FALSE(fs::exists(dir / "nested" / "tenfold" / "prefs.json.tmp"));

    const Prefs again(file);
    EXPECT_EQ(again.GetInt("UnitSystem"), 1);
    EXPECT_EQ(again.GetInt("MusicOnly"), -3);
    EXPECT_TRUE(again.HasKey("MusicOnly"));
    EXPECT_FALSE(again.HasKey("Gone"));
    EXPECT_EQ(again.GetInt("Gone"), 0);
}

TEST_F(PrefsTest, ReplacesTheFileRatherThanRewritingIt) {
    const fs::path file = dir / "prefs.json";
    Write(file, R"({"UnitSystem": 0})");
    Write(dir / "prefs.json.tmp", "left over from a crash");
    // A second name for the old file keeps the old contents only if the new ones arrive by rename.
    fs::create_hard_link(file, dir / "old.json");
    Prefs prefs(file);
    prefs.SetInt("UnitSystem", 1);
    EXPECT_EQ(Read(dir / "old.json"), R"({"UnitSystem": 0})");
    EXPECT_EQ(nlohmann::json::parse(Read(file)), nlohmann::json({{"UnitSystem", 1}}));
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST_F(PrefsTest, DamagedFileReadsEmptyAndIsKeptAside) {
    const std::string damaged[] = {
        "",
        "{\"UnitSystem\": 1",
        "[1, 2]",
        "7",
        R"({"UnitSystem": "metric"})",
        R"({"UnitSystem": 1.5})",
        R"({"UnitSystem": true})",
        R"({"UnitSystem": 1, "Big": 3000000000})",
        R"({"Small": -3000000000})",
    };
    const fs::path file = dir / "prefs.json";
    for (const std::string& text : damaged) {
        fs::remove(dir / "prefs.json.bad");
        Write(file, text);
        Prefs prefs(file);
        EXPECT_FALSE(prefs.HasKey("UnitSystem")) << text;
        EXPECT_EQ(Read(file), text) << "reading alone changes nothing";
        prefs.SetInt("MusicOnly", 1);
        prefs.SetInt("MusicOnly", 2);  // later writes leave the kept copy alone
        EXPECT_EQ(Read(dir / "prefs.json.bad"), text);
        EXPECT_EQ(Prefs(file).GetInt("MusicOnly"), 2) << text;
    }
}

TEST_F(PrefsTest, AFailedWriteKeepsTheValueForTheRunAndSaysSoOnce) {
    struct Case {
        const char* name;
        std::function<fs::path()> prepare;
    };
    const std::vector<Case> cases = {
        {"a file where the folder should be",
         [&] {
             Write(dir / "blocker", "a file where a folder should be");
             return dir / "blocker" / "prefs.json";
         }},
        {"a folder where the file should be",
         [&] {
             fs::create_directories(dir / "taken" / "prefs.json" / "inside");
             return dir / "taken" / "prefs.json";
         }},
        {"a read-only folder",
         [&] {
             fs::create_directories(dir / "locked");
             Write(dir / "locked" / "prefs.json", "{\"MusicOnly\": 1}");
             fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
             return dir / "locked" / "prefs.json";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == cases[2].name && ::geteuid() == 0) continue;  // root writes anyway
        const fs::path file = c.prepare();
        const std::string before = fs::is_regular_file(file) ? Read(file) : std::string();
        Prefs prefs(file);
        ::testing::internal::CaptureStderr();
        prefs.SetInt("UnitSystem", 1);
        prefs.SetInt("AutoSwitchToFreeform", 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(prefs.GetInt("UnitSystem"), 1);
        EXPECT_EQ(prefs.GetInt("AutoSwitchToFreeform", 1), 0);
        EXPECT_NE(said.find(file.string()), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "said more than once: " << said;
        EXPECT_NE(prefs.WriteFailure().find(file.string()), std::string::npos);
        if (!before.empty()) {
            EXPECT_EQ(Read(file), before);
        }
        fs::permissions(file.parent_path(), fs::perms::owner_all);
    }
}

TEST_F(PrefsTest, DamagedFileThatCannotBeKeptIsNotOverwritten) {
    // A folder in the place of the backup copy makes keeping the damaged file impossible.
    const fs::path file = dir / "prefs.json";
    Write(file, "{broken");
    fs::create_directories(dir / "prefs.json.bad" / "occupied");
    Prefs prefs(file);
    ::testing::internal::CaptureStderr();
    prefs.SetInt("UnitSystem", 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("damaged"), std::string::npos);
    EXPECT_EQ(prefs.GetInt("UnitSystem"), 1);
    EXPECT_EQ(Read(file), "{broken");
}

TEST(Prefs, CurrentIsTheInstalledStore) {
    Prefs::SetCurrent(nullptr);
    EXPECT_THROW(Prefs::Current(), std::logic_error);
    Prefs prefs(fs::path(testing::TempDir()) / "tenfold_current_unused.json");
    Prefs::SetCurrent(&prefs);
    EXPECT_EQ(&Prefs::Current(), &prefs);
    Prefs::SetCurrent(nullptr);
}

TEST(Prefs, DefaultFileFollowsXdgConfigHome) {
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = saved("XDG_CONFIG_HOME"), home = saved("HOME");

    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(Prefs::DefaultFile(), fs::path("/tmp/cfg/tenfold/prefs.json"));
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(Prefs::DefaultFile(), fs::path("/home/someone/.config/tenfold/prefs.json"));
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Prefs::DefaultFile(), fs::path("/home/someone/.config/tenfold/prefs.json"));

    auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    restore("XDG_CONFIG_HOME", xdg);
    restore("HOME", home);
}

}  // namespace
}  // namespace engine
