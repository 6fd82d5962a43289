// Hook order, activation, ticking, destruction, references, cloning, queries and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/CachedRef.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/SlabPool.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

// Records every hook it receives, tagged with its label.
class Recorder : public Component {
  public:
    std::string label = "r";
    void Fields(FieldVisitor& v) override { v("label", label); }
    void Log(const char* hook) { journal.push_back(label + "." + hook); }
    void OnCreate() override { Log("create"); }
    void OnStart() override { Log("start"); }
    void OnTick() override { Log("tick"); }
    void OnLateTick() override { Log("late"); }
    void OnEnable() override { Log("enable"); }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override { Log("destroy"); }
};

// Overrides no tick hook, so the world must never tick it.
class Quiet : public Component {
  public:
    void OnEnable() override { journal.push_back("quiet.enable"); }
};

class Linker : public Component {
  public:
    Ref<Node> target;
    Ref<Recorder> recorder;
    std::vector<Ref<Node>> many;
    void Fields(FieldVisitor& v) override {
        v("target", target);
        v("recorder", recorder);
        v("many", many);
    }
};

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override { journal.clear(); }
    World world;
};

TEST_F(WorldTest, HooksRunInFrameOrderAndOnlyTickersTick) {
    Node& n = world.CreateNode("n");
    n.AddComponent<Recorder>();
    n.AddComponent<Quiet>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable", "quiet.enable"}));
    journal.clear();
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.start", "r.tick", "r.late", "r.tick", "r.late"}));
    EXPECT_EQ(HookMaskOf<Quiet>(), 0u);
}

// Logs the platform's frame points, so that the subsystems' callbacks can be placed between them.
class JournalDriver : public FrameDriver {
  public:
    void PollInput(World&) override { journal.push_back("platform.input"); }
    void Render(World&) override { journal.push_back("platform.render"); }
    void EndFrame(World&) override { journal.push_back("platform.end"); }
};

TEST_F(WorldTest, SubsystemCallbacksRunAtTheirPhaseInTheOrderAdded) {
    JournalDriver driver;
    world.SetDriver(&driver);
    for (const char* name : {"input", "headset"})
        world.AddPhaseCallback(FramePhase::AfterInput, [name](float dt) {
            journal.push_back(std::string(name) + ".after-input " + std::to_string(dt).substr(0, 4));
        });
    world.AddPhaseCallback(FramePhase::EndOfFrame, [](float) { journal.push_back("audio.end"); });
    world.CreateNode("n").AddComponent<Recorder>();
    journal.clear();
    world.Frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"platform.input", "input.after-input 0.02",
                                                 "headset.after-input 0.02", "r.start", "r.tick", "r.late",
                                                 "platform.render", "audio.end", "platform.end"}));
}

TEST_F(WorldTest, ActivationDrivesEnableAndDisableThroughTheHierarchy) {
    Node& parent = world.CreateNode("parent");
    Node& child = world.CreateNode("child", &parent);
    auto* r = child.AddComponent<Recorder>();
    journal.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    world.Frame(0.02f);  // an inactive component neither starts nor ticks
    child.SetActive(false);
    parent.SetActive(true);  // the child's own flag still holds it inactive
    r->SetEnabled(false);
    child.SetActive(true);
    r->SetEnabled(true);
    world.Frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.disable", "r.enable", "r.start", "r.tick", "r.late"}));
}

TEST_F(WorldTest, DestroyWaitsForTheEndOfTheFrameAndRefsEmpty) {
    Node& n = world.CreateNode("n");
    auto* r = n.AddComponent<Recorder>();
    Ref<Recorder> ref = r;
    Ref<Node> nodeRef = &n;
    world.Frame(0.02f);
    journal.clear();

    world.Destroy(n);
    EXPECT_TRUE(ref);  // still alive until the frame is over
    world.Frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.tick", "r.late", "r.disable", "r.destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(nodeRef);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(WorldTest, DestroyNowActsAtOnceAndLeavesSiblingsTicking) {
    Node& a = world.CreateNode("a");
    Node& b = world.CreateNode("b");
    a.AddComponent<Recorder>()->label = "a";
    b.AddComponent<Recorder>()->label = "b";
    world.Frame(0.02f);
    journal.clear();
    world.DestroyNow(a);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.disable", "a.destroy"}));
    journal.clear();
    world.Frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.tick", "b.late"}));
    EXPECT_EQ(world.FindNode("a"), nullptr);
}

TEST_F(WorldTest, ACachedReferenceEmptiesWhenItsTargetIsDestroyedAndFollowsEveryAssignment) {
    Node& target = world.CreateNode("target");
    Node& other = world.CreateNode("other");
    CachedRef<Node> ref = &target;
    EXPECT_EQ(ref.Get(), &target);
    EXPECT_EQ(ref.Get(), &target);  // now from the kept address
    world.DestroyNow(other);        // another object's death: it looks again and finds its own alive
    EXPECT_EQ(ref.Get(), &target);
    world.Destroy(target);
    EXPECT_EQ(ref.Get(), &target);  // alive until the frame is over
    world.Frame(0.02f);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(ref);

    Node& next = world.CreateNode("next");
    ref = &next;
    EXPECT_EQ(ref.Get(), &next);
    ref = nullptr;
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(WorldTest, CloneRemapsInnerReferencesAndKeepsOuterOnes) {
    Node& outside = world.CreateNode("outside");
    Node& root = world.CreateNode("template");
    Node& inner = world.CreateNode("inner", &root);
    auto* rec = inner.AddComponent<Recorder>();
    rec->label = "inner";
    auto* link = root.AddComponent<Linker>();
    link->target = &inner;
    link->recorder = rec;
    link->many = {Ref<Node>(&outside), Ref<Node>(&inner)};
    root.SetActive(false);
    journal.clear();

    Node& copy = world.Instantiate(root);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner.create"}));  // inactive copy: created, not enabled
    auto* copied = copy.GetComponent<Linker>();
    ASSERT_NE(copied, nullptr);
    Node* copiedInner = copy.FindChild("inner");
    ASSERT_NE(copiedInner, nullptr);
    EXPECT_EQ(copied->target.Get(), copiedInner);
    EXPECT_EQ(copied->recorder.Get(), copiedInner->GetComponent<Recorder>());
    EXPECT_EQ(copied->recorder->label, "inner");
    EXPECT_EQ(copied->many[0].Get(), &outside);
    EXPECT_EQ(copied->many[1].Get(), copiedInner);
    EXPECT_FALSE(copy.ActiveSelf());
}

TEST_F(WorldTest, FindSkipsInactiveNodesAndDisabledComponents) {
    Node& a = world.CreateNode("a");
    Node& b = world.CreateNode("b");
    auto* ra = a.AddComponent<Recorder>();
    auto* rb = b.AddComponent<Recorder>();
    EXPECT_EQ(world.FindFirst<Recorder>(), ra);
    a.SetActive(false);
    EXPECT_EQ(world.FindFirst<Recorder>(), rb);
    rb->SetEnabled(false);
    EXPECT_EQ(world.FindFirst<Recorder>(), nullptr);
    EXPECT_TRUE(world.FindAll<Recorder>().empty());
    EXPECT_EQ(world.FindNode("a"), &a);
    EXPECT_EQ(world.FindNode("a", false), nullptr);
}

TEST_F(WorldTest, ComponentQueriesOnDescendantsAndAncestors) {
    Node& root = world.CreateNode("root");
    Node& mid = world.CreateNode("mid", &root);
    Node& leaf = world.CreateNode("leaf", &mid);
    auto* r = leaf.AddComponent<Recorder>();
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), r);
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(root.FindChild("mid/leaf"), &leaf);
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 1u);
}

// Ticks once per frame, or takes itself out at once from its first-tick hook. It lives in a slab pool, as the
// scaler objects do, so a component made after one is gone takes the freed memory again.
class Ticker : public Component, public PooledAllocation<Ticker> {
  public:
    std::string label = "t";
    bool destroyOnStart = false;
    void OnStart() override {
        if (destroyOnStart) GetWorld().DestroyNow(*this);
    }
    void OnTick() override { journal.push_back(label + ".tick"); }
};

Ticker& AddTicker(World& world, const std::string& label) {
    auto* ticker = world.CreateNode(label).AddComponent<Ticker>();
    ticker->label = label;
    return *ticker;
}

std::vector<std::string> TicksOfOneFrame(World& world) {
    journal.clear();
    world.Frame(0.02f);
    return journal;
}

TEST_F(WorldTest, AfterDestroysInTheMiddleOfTheTickListEverySurvivorStillTicksOnce) {
    std::vector<Ticker*> tickers;
    for (const char* label : {"a", "b", "c", "d", "e"})
        tickers.push_back(&AddTicker(world, label));
    world.Frame(0.02f);

    // Each destroy leaves a gap that the end of the frame closes, moving the later tickers forward; the next
    // destroy must then take out the one it names and no neighbour.
    world.Destroy(*tickers[1]);
    EXPECT_EQ(TicksOfOneFrame(world),
              (std::vector<std::string>{"a.tick", "b.tick", "c.tick", "d.tick", "e.tick"}));
    world.Destroy(*tickers[3]);
    EXPECT_EQ(TicksOfOneFrame(world), (std::vector<std::string>{"a.tick", "c.tick", "d.tick", "e.tick"}));
    world.DestroyNow(tickers[2]->GetNode());
    EXPECT_EQ(TicksOfOneFrame(world), (std::vector<std::string>{"a.tick", "e.tick"}));
    AddTicker(world, "f");
    world.DestroyNow(*tickers[4]);
    EXPECT_EQ(TicksOfOneFrame(world), (std::vector<std::string>{"a.tick", "f.tick"}));
}

TEST_F(WorldTest, AComponentThatDestroysItselfInItsFirstTickHookNeverTicksNorLeavesATraceInTheTickList) {
    AddTicker(world, "before");
    AddTicker(world, "gone").destroyOnStart = true;
    AddTicker(world, "after");
    EXPECT_EQ(TicksOfOneFrame(world), (std::vector<std::string>{"before.tick", "after.tick"}));

    // The next ticker of the same class takes the memory the destroyed one left; it ticks once a frame.
    AddTicker(world, "next");
    EXPECT_EQ(TicksOfOneFrame(world), (std::vector<std::string>{"before.tick", "after.tick", "next.tick"}));
}

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(WorldTest, TransformsFollowTheConventions) {
    Node& n = world.CreateNode("n");
    n.SetEulerAngles({0, 90, 0});
    ExpectNear(n.Forward(), {1, 0, 0});  // turning +z by 90 degrees about up gives +x
    ExpectNear(n.TransformPoint({0, 0, 2}), {2, 0, 0});
    n.SetEulerAngles({30, 45, 60});
    ExpectNear(n.EulerAngles(), {30, 45, 60});
    n.SetEulerAngles({-10, 0, 0});
    ExpectNear(n.EulerAngles(), {350, 0, 0});

    Node& parent = world.CreateNode("parent");
    parent.SetPosition({1, 2, 3});
    parent.SetLocalScale({2, 2, 2});
    parent.SetEulerAngles({0, 90, 0});
    Node& child = world.CreateNode("child");
    child.SetPosition({5, 0, 0});
    child.SetParent(&parent, true);
    ExpectNear(child.Position(), {5, 0, 0});
    ExpectNear(child.LossyScale(), {1, 1, 1});
    child.SetParent(nullptr, false);
    ExpectNear(child.Position(), child.LocalPosition());

    n.SetPosition({0, 0, 0});
    n.LookAt({0, 0, -5});
    ExpectNear(n.Forward(), {0, 0, -1});
    ExpectNear(n.Up(), {0, 1, 0});
    EXPECT_THROW(parent.SetParent(&parent), std::logic_error);
}

// Moving a node marks its subtree through the children's links, which every change of the tree must keep:
// a descendant the marking misses keeps its old world matrix, and a node it reaches wrongly is harmless.
TEST_F(WorldTest, MovingANodeMovesExactlyTheNodesBelowItAfterTheTreeHasChanged) {
    Node& root = world.CreateNode("root");
    Node& first = world.CreateNode("first", &root);
    Node& middle = world.CreateNode("middle", &root);
    Node& last = world.CreateNode("last", &root);
    Node& deep = world.CreateNode("deep", &middle);
    Node& elsewhere = world.CreateNode("elsewhere");
    Node& wanderer = world.CreateNode("wanderer", &elsewhere);

    first.SetParent(&deep, false);     // from the front of the list down the tree
    wanderer.SetParent(&root, false);  // in from another tree
    middle.SetParent(&root, false);    // out and back in
    world.DestroyNow(last);            // a child gone
    Node& late = world.CreateNode("late", &root);
    const std::vector<Node*> below = {&first, &middle, &deep, &wanderer, &late};
    const std::vector<Node*> apart = {&elsewhere};

    for (const Vec3 move : {Vec3(1, 0, 0), Vec3(0, 2, 0), Vec3(0, 0, 3)}) {
        SCOPED_TRACE(move.x + 2 * move.y + 3 * move.z);
        std::vector<Vec3> before;
        for (Node* n : below)
            before.push_back(n->Position());  // every matrix worked out: the next move must mark them again
        for (Node* n : apart)
            before.push_back(n->Position());
        root.SetLocalPosition(root.LocalPosition() + move);
        for (size_t i = 0; i < below.size(); ++i) {
            SCOPED_TRACE(below[i]->Name());
            ExpectNear(below[i]->Position(), before[i] + move);
        }
        for (size_t i = 0; i < apart.size(); ++i)
            ExpectNear(apart[i]->Position(), before[below.size() + i]);
    }
    EXPECT_EQ(root.ChildCount(), 3u);
    EXPECT_EQ(elsewhere.ChildCount(), 0u);
}

TEST_F(WorldTest, EulerAnglesTurnAboutZThenXThenY) {
    const Vec3 cases[] = {{30, 45, 60}, {-170, 10, 95}, {0, 0, 359}, {89.9f, -45, 0}, {720, 300, -30}};
    for (const Vec3 d : cases) {
        SCOPED_TRACE(testing::Message() << d.x << ", " << d.y << ", " << d.z);
        const Quat byAxes = glm::angleAxis(glm::radians(d.y), Vec3(0, 1, 0)) *
                            glm::angleAxis(glm::radians(d.x), Vec3(1, 0, 0)) *
                            glm::angleAxis(glm::radians(d.z), Vec3(0, 0, 1));
        EXPECT_GT(std::abs(glm::dot(EulerToQuat(d), byAxes)), 1 - 1e-6f);
    }
}

}  // namespace
