// The three settings' read and write rules against the preference store, and the unit-group list.
#include "app/player/SettingsManager.h"

#include <gtest/gtest.h>

#include "AppTestWorld.h"
#include "quantities/Distance.h"
#include "quantities/SI.h"
#include "quantities/UnitGroup.h"

namespace app {
namespace {

using Mensurae::UnitGroup;
using SI = Mensurae::SI<Mensurae::Distance>;

class SettingsManagerTest : public testing::AppTestWorld {};

TEST_F(SettingsManagerTest, AnEmptyStoreReadsAsMetricWithTheSwitchToFreeformOnAndMusicOnlyOff) {
    EXPECT_EQ(SettingsManager::ActiveUnitSystem(), UnitSystem::Metric);
    EXPECT_TRUE(SettingsManager::AutoSwitchToFreeform());
    EXPECT_FALSE(SettingsManager::MusicOnly());
}

TEST_F(SettingsManagerTest, StoredIntegersReadByTheirRules) {
    struct Case {
        int stored;
        bool flag;
    };
    // Only 1 reads as true; anything else, including other non-zero values, reads as false.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        prefs->SetInt("AutoSwitchToFreeform", c.stored);
        prefs->SetInt("MusicOnly", c.stored);
        EXPECT_EQ(SettingsManager::AutoSwitchToFreeform(), c.flag) << c.stored;
        EXPECT_EQ(SettingsManager::MusicOnly(), c.flag) << c.stored;
    }
    prefs->SetInt("UnitSystem", 7);
    EXPECT_EQ(static_cast<int>(SettingsManager::ActiveUnitSystem()), 7);
}

TEST_F(SettingsManagerTest, WritesStoreOneAndZeroAndTheEnumerationsInteger) {
    SettingsManager::AutoSwitchToFreeform(false);
    SettingsManager::MusicOnly(true);
    SettingsManager::ActiveUnitSystem(UnitSystem::Imperial);
    EXPECT_EQ(prefs->GetInt("AutoSwitchToFreeform", -5), 0);
    EXPECT_EQ(prefs->GetInt("MusicOnly", -5), 1);
    EXPECT_EQ(prefs->GetInt("UnitSystem", -5), 1);

    // The values survive a restart: a new store on the same file reads them back.
    engine::Prefs reopened(prefs->File());
    engine::Prefs::SetCurrent(&reopened);
    EXPECT_FALSE(SettingsManager::AutoSwitchToFreeform());
    EXPECT_TRUE(SettingsManager::MusicOnly());
    EXPECT_EQ(SettingsManager::ActiveUnitSystem(), UnitSystem::Imperial);
    engine::Prefs::SetCurrent(prefs.get());
}

TEST_F(SettingsManagerTest, UnitGroupsAreSharedUntilTheUnitSystemChanges) {
    SettingsManager::ActiveUnitSystem(UnitSystem::Metric);
    const auto metric = SettingsManager::GetUnitGroups();
    EXPECT_EQ(SettingsManager::GetUnitGroups(), metric);
    ASSERT_EQ(metric->size(), 5u);
    EXPECT_EQ((*metric)[0], &UnitGroup::Scientific());
    EXPECT_EQ((*metric)[1], &UnitGroup::Molecular());
    EXPECT_EQ((*metric)[2], &UnitGroup::Astronomical());
    EXPECT_EQ((*metric)[3], &UnitGroup::CommonMetric());
    const std::vector<const Mensurae::IUnit*> metricSmall{&SI::Pico(), &SI::Femto(), &SI::Atto()};
    EXPECT_EQ((*metric)[4]->Units(), metricSmall);

    // A change made straight in the store, as the menu makes it, is seen at the next call.
    prefs->SetInt("UnitSystem", 1);
    const auto imperial = SettingsManager::GetUnitGroups();
    EXPECT_NE(imperial, metric);
    ASSERT_EQ(imperial->size(), 5u);
    EXPECT_EQ((*imperial)[3], &UnitGroup::Imperial());
    const std::vector<const Mensurae::IUnit*> imperialSmall{&SI::Femto(), &SI::Atto()};
    EXPECT_EQ((*imperial)[4]->Units(), imperialSmall);
    // A caller that kept the old list can still read it.
    EXPECT_EQ((*metric)[4]->Units(), metricSmall);

    SettingsManager::ActiveUnitSystem(UnitSystem::Metric);
    const auto again = SettingsManager::GetUnitGroups();
    EXPECT_NE(again, imperial);
    EXPECT_EQ((*again)[3], &UnitGroup::CommonMetric());
}

TEST_F(SettingsManagerTest, AnUnknownUnitSystemGetsTheImperialGroups) {
    prefs->SetInt("UnitSystem", 3);
    const auto groups = SettingsManager::GetUnitGroups();
    EXPECT_EQ((*groups)[3], &UnitGroup::Imperial());
    EXPECT_EQ((*groups)[4]->Units().size(), 2u);
}

}  // namespace
}  // namespace app
