// The listing of the arranged objects, over a small experience scene read from its file.
#include "app/scale/ObjectListing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestWorld.h"
#include "app/AppComponents.h"
#include "app/player/SettingsManager.h"
#include "engine/core/Assets.h"
#include "engine/core/SceneManager.h"
#include "quantities/Culture.h"

namespace app {
namespace {

class ObjectListingTest : public testing::AppTestWorld {
  protected:
    ObjectListingTest() {
        RegisterAppComponents();
        world->Get<engine::Assets>().SetRoots(
            {TENFOLD_SOURCE_DIR "/tests/app/scale_content", TENFOLD_SOURCE_DIR "/content"});
        world->Scenes().SetThreaded(false);
        Mensurae::Culture::SetCurrent("en-US");
    }
    ~ObjectListingTest() override { Mensurae::Culture::SetCurrentFromEnvironment(); }

    int List(std::vector<std::string> extra) {
        engine::ProgramOptions options;
        options.extra = std::move(extra);
        return RunObjectListing(*world, options, out);
    }

    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::ostringstream out;
};

TEST_F(ObjectListingTest, ListsRingMembersInDealingOrderThenTheFixedObjects) {
    ASSERT_EQ(List({"--list-objects"}), 0);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);

    EXPECT_EQ(lines[0]["name"], "Person");
    EXPECT_EQ(lines[0]["size"], 1.7);
    EXPECT_EQ(lines[0]["label"], "Person\n<size=-4>(1.70 m)</size>");
    EXPECT_NEAR(lines[0]["radius"].get<double>(), 0.7 * 1.7, 1e-6);
    EXPECT_EQ(lines[0]["spin"], -1);
    EXPECT_EQ(lines[0]["fixed"], false);
    EXPECT_EQ(lines[0]["cutoff"], 6);
    EXPECT_LE(lines[0]["height"].get<double>(), 0.85);

    EXPECT_EQ(lines[1]["name"], "Earth");
    EXPECT_EQ(lines[1]["label"], "Earth\n<size=-4>(12,742 km)</size>");
    EXPECT_EQ(lines[1]["spin"], 1);
    EXPECT_NEAR(lines[1]["radius"].get<double>(), 0.7 * 1.7 + 0.7 * 1.2742e7, 1);

    std::vector<std::string> fixed;
    for (size_t i = 2; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["fixed"], true);
        fixed.push_back(lines[i]["name"]);
        if (lines[i]["name"] == "Grid") {
            EXPECT_TRUE(lines[i]["label"].is_null());
            EXPECT_EQ(lines[i]["cutoff"], 2);
        } else {
            EXPECT_EQ(lines[i]["label"], "Sign\n<size=-4>(1 m)</size>");
            EXPECT_EQ(lines[i]["radius"], 0);
        }
    }
    EXPECT_THAT(fixed, ::testing::UnorderedElementsAre("Grid", "Sign"));
    // Keys in the documented order.
    const auto first = nlohmann::ordered_json::parse(out.str().substr(0, out.str().find('\n')));
    std::vector<std::string> keys;
    for (auto it = first.begin(); it != first.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "size", "label", "radius", "angle", "height", "spin",
                                              "fixed", "cutoff"}));
}

TEST_F(ObjectListingTest, OtherUnitsRelabelWithoutTouchingTheStoredSetting) {
    ASSERT_EQ(List({"--list-objects", "--units", "imperial"}), 0);
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0]["label"], "Person\n<size=-4>(1.86 yd)</size>");
    EXPECT_EQ(lines[1]["label"], "Earth\n<size=-4>(7,918 mi)</size>");
    EXPECT_FALSE(prefs->HasKey("UnitSystem"));
    EXPECT_EQ(&engine::Prefs::Current(), prefs.get());
}

TEST_F(ObjectListingTest, RunsOnlyWhenAskedAndRefusesUnknownUnits) {
    EXPECT_EQ(List({}), -1);
    EXPECT_EQ(List({"--units", "metric"}), -1);
    EXPECT_EQ(List({"--list-objects", "--units", "furlongs"}), 64);
    EXPECT_EQ(out.str(), "");
}

TEST_F(ObjectListingTest, TheProgramHooksDeclareTheOptionsAndKeepAnEarlierMode) {
    engine::ProgramHooks hooks;
    hooks.runMode = [](engine::World&, const engine::ProgramOptions&) { return 7; };
    AddObjectListing(hooks);
    EXPECT_THAT(hooks.extraFlags, ::testing::Contains("--list-objects"));
    EXPECT_THAT(hooks.extraOptionsWithValue, ::testing::Contains("--units"));
    EXPECT_EQ(hooks.runMode(*world, engine::ProgramOptions{}), 7);
}

}  // namespace
}  // namespace app
