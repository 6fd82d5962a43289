// Membership of the render lists as renderers, labels and lights are switched on and off in any order: the
// lists hold exactly what is enabled, whichever entry a removal moves into the gap; the lists of everything
// made hold it until it is destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLists.h"
#include "engine/render/TextMesh.h"
#include "tests/engine/EngineWorld.h"

using namespace engine;

namespace {

template <class T>
std::vector<std::string> NamesIn(const std::vector<T*>& list) {
    std::vector<std::string> names;
    for (const T* item : list)
        names.push_back(item->GetNode().Name());
    std::sort(names.begin(), names.end());
    return names;
}

template <class T>
std::vector<std::string> NamesOfRunning(const std::vector<T*>& all) {
    std::vector<std::string> names;
    for (const T* item : all)
        if (item->IsActiveAndEnabled()) names.push_back(item->GetNode().Name());
    std::sort(names.begin(), names.end());
    return names;
}

// Each step switches one member off or on, by its enabled flag or its node's active flag; the removals come
// first from the front, so each one moves the last entry into the gap, and the moved entries leave next.
struct Switch {
    int member;
    bool on;
    bool byNode;
};
const std::vector<Switch> kSwitches = {
    {0, false, false}, {5, false, true},  {1, false, false}, {4, false, false}, {0, true, true},
    {2, false, true},  {0, false, false}, {5, true, false},  {3, false, false}, {5, false, true},
    {1, true, false},  {4, true, true},   {1, false, true},  {2, true, false},  {4, false, false},
};

template <class T>
void ExpectListFollowsEverySwitch(World& world, const std::vector<T*>& list) {
    std::vector<T*> members;
    for (int i = 0; i < 6; ++i)
        members.push_back(world.CreateNode("m" + std::to_string(i)).template AddComponent<T>());
    ASSERT_EQ(NamesIn(list), NamesOfRunning(members));
    for (size_t step = 0; step < kSwitches.size(); ++step) {
        const Switch& s = kSwitches[step];
        SCOPED_TRACE("after step " + std::to_string(step));
        T& member = *members[static_cast<size_t>(s.member)];
        if (s.byNode)
            member.GetNode().SetActive(s.on);
        else
            member.SetEnabled(s.on);
        EXPECT_EQ(NamesIn(list), NamesOfRunning(members));
    }
}

class RenderListsTest : public ::testing::Test {
  protected:
    EngineWorld world;
    RenderLists& lists = RenderLists::Current();
};

TEST_F(RenderListsTest, TheRendererListHoldsExactlyTheEnabledRenderers) {
    ExpectListFollowsEverySwitch<MeshRenderer>(world, lists.renderers);
}

TEST_F(RenderListsTest, TheLabelListHoldsExactlyTheEnabledLabels) {
    ExpectListFollowsEverySwitch<TextMesh>(world, lists.texts);
}

TEST_F(RenderListsTest, TheLightListHoldsExactlyTheEnabledLights) {
    ExpectListFollowsEverySwitch<Light>(world, lists.lights);
}

// The backend looks only from RenderersNotLookedAtFrom on for renderers listed since it last looked, so
// every one of them must lie there, whichever entry a removal moved into the gap: here renderers join and
// then are moved to the front by the removals that follow, and the backend looks at everything now and then.
TEST_F(RenderListsTest, RenderersListedSinceTheLastLookLieWhereTheBackendLooksForThem) {
    struct Step {
        int member;  // -1: the backend looks at the whole list
        bool on;
    };
    const Step steps[] = {{-1, false}, {2, false}, {2, true},   {0, false}, {0, true},  {1, false},
                          {5, false},  {1, true},  {-1, false}, {3, false}, {4, false}, {3, true},
                          {4, true},   {2, false}, {1, false},  {0, false}};
    std::vector<MeshRenderer*> members;
    for (int i = 0; i < 6; ++i)
        members.push_back(world.CreateNode("m" + std::to_string(i)).AddComponent<MeshRenderer>());
    std::vector<const MeshRenderer*> listedSinceLook(members.begin(), members.end());
    for (size_t step = 0; step < std::size(steps); ++step) {
        const Step& s = steps[step];
        SCOPED_TRACE("after step " + std::to_string(step));
        if (s.member < 0) {
            lists.LookedAtRenderersUpTo(lists.renderers.size());
            listedSinceLook.clear();
            continue;
        }
        MeshRenderer& member = *members[static_cast<size_t>(s.member)];
        member.SetEnabled(s.on);
        std::erase(listedSinceLook, &member);
        if (s.on) listedSinceLook.push_back(&member);
        const size_t from = lists.RenderersNotLookedAtFrom();
        EXPECT_LE(from, lists.renderers.size());
        for (const MeshRenderer* r : listedSinceLook) {
            const auto place = std::find(lists.renderers.begin(), lists.renderers.end(), r);
            EXPECT_GE(static_cast<size_t>(place - lists.renderers.begin()), from) << r->GetNode().Name();
        }
    }
}

TEST_F(RenderListsTest, ARendererDestroyedAfterAnotherLeftTheListLeavesItToo) {
    std::vector<MeshRenderer*> renderers;
    for (const char* name : {"a", "b", "c"})
        renderers.push_back(world.CreateNode(name).AddComponent<MeshRenderer>());
    renderers[0]->SetEnabled(false);
    world.DestroyNow(renderers[2]->GetNode());
    EXPECT_EQ(NamesIn(lists.renderers), (std::vector<std::string>{"b"}));
}

// Labels laid out ahead while hidden are found among all labels: each one made is there whether it is
// switched on or off, until it is destroyed, whichever entry a destruction moves into the gap.
TEST_F(RenderListsTest, EveryLabelMadeIsAmongAllLabelsSwitchedOnOrOffUntilItIsDestroyed) {
    std::vector<TextMesh*> labels;
    for (const char* name : {"a", "b", "c", "d"})
        labels.push_back(world.CreateNode(name).AddComponent<TextMesh>());
    labels[1]->SetEnabled(false);
    labels[3]->GetNode().SetActive(false);
    EXPECT_EQ(NamesIn(lists.allTexts), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(NamesIn(lists.texts), (std::vector<std::string>{"a", "c"}));

    world.DestroyNow(labels[0]->GetNode());
    world.DestroyNow(labels[3]->GetNode());
    EXPECT_EQ(NamesIn(lists.allTexts), (std::vector<std::string>{"b", "c"}));
    world.DestroyNow(labels[1]->GetNode());
    EXPECT_EQ(NamesIn(lists.allTexts), (std::vector<std::string>{"c"}));
    EXPECT_EQ(NamesIn(lists.texts), (std::vector<std::string>{"c"}));
}

// Renderers made ahead while switched off are found among all renderers until they are destroyed; those made
// since the backend last looked lie where it looks for them, whichever entry a destruction moved into the
// gap.
TEST_F(RenderListsTest,
       EveryRendererMadeIsAmongAllRenderersAndThoseMadeSinceTheLastLookLieWhereTheBackendLooks) {
    std::vector<MeshRenderer*> made;
    auto make = [&](const char* name) {
        made.push_back(world.CreateNode(name).AddComponent<MeshRenderer>());
    };
    for (const char* name : {"a", "b", "c"})
        make(name);
    made[1]->SetEnabled(false);
    made[2]->GetNode().SetActive(false);
    EXPECT_EQ(NamesIn(lists.allRenderers), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(NamesIn(lists.renderers), (std::vector<std::string>{"a"}));

    lists.LookedAtAllRenderersUpTo(lists.allRenderers.size());
    make("d");
    make("e");
    // The first destruction moves the newest into the gap at the front, the second one looked at before.
    world.DestroyNow(made[0]->GetNode());
    world.DestroyNow(made[2]->GetNode());
    EXPECT_EQ(NamesIn(lists.allRenderers), (std::vector<std::string>{"b", "d", "e"}));
    const size_t from = lists.AllRenderersNotLookedAtFrom();
    for (const MeshRenderer* r : {made[3], made[4]}) {
        const auto place = std::find(lists.allRenderers.begin(), lists.allRenderers.end(), r);
        EXPECT_GE(static_cast<size_t>(place - lists.allRenderers.begin()), from) << r->GetNode().Name();
    }
}

TEST_F(RenderListsTest, AChangedOrForeseenTextIsCountedButTheSameTextSetAgainIsNot) {
    TextMesh& label = *world.CreateNode("label").AddComponent<TextMesh>();
    const uint64_t before = lists.textChanges;
    label.SetText("Proton");
    label.SetText("Proton");
    EXPECT_EQ(lists.textChanges, before + 1);
    label.Foresee("Neutron star");
    EXPECT_EQ(lists.textChanges, before + 2);
    EXPECT_GE(label.Text().capacity(), std::string("Neutron star").size())
        << "room kept for the foreseen text";
}

}  // namespace
