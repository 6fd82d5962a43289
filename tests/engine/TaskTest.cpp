// When each kind of wait resumes, under a fixed frame time of 0.1 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Stamp {
    std::string what;
    int64_t frame;
    float dt;
};

class Runner : public Component {
  public:
    std::vector<Stamp> log;
    void Mark(const std::string& what) { log.push_back({what, Time::FrameCount(), Time::DeltaTime()}); }
};

class DoneLater : public AsyncOperation {
  public:
    void Finish() { done = true; }
};

Task Waits(Runner& r) {
    r.Mark("begin");
    co_await NextFrame{};
    r.Mark("next frame");
    co_await EndOfFrame{};
    r.Mark("end of frame");
    co_await WaitSeconds{0.25f};
    r.Mark("0.25 s");
    co_await NextFixedStep{};
    r.Mark("fixed step");
}

Task Child(Runner& r) {
    co_await NextFrame{};
    r.Mark("child");
}

Task Parent(Runner& r) {
    co_await Child(r);
    r.Mark("parent");
}

Task Forever(Runner& r) {
    for (;;) {
        r.Mark("loop");
        co_await NextFrame{};
    }
}

Task WaitOn(Runner& r, std::shared_ptr<AsyncOperation> op) {
    co_await op;
    r.Mark("operation");
}

class TaskTest : public ::testing::Test {
  protected:
    TaskTest() : runner(world.CreateNode("n").AddComponent<Runner>()) {}
    World world;
    Runner* runner;
};

TEST_F(TaskTest, EachWaitResumesAtItsPointOfTheFrame) {
    world.Frame(0.1f);  // frame 0 at t = 0
    runner->StartTask(Waits(*runner));
    for (int i = 0; i < 6; ++i)
        world.Frame(0.1f);
    const std::vector<std::pair<std::string, int64_t>> expected = {
        {"begin", 0}, {"next frame", 1}, {"end of frame", 1}, {"0.25 s", 4}, {"fixed step", 5}};
    ASSERT_EQ(runner->log.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(runner->log[i].what, expected[i].first);
        EXPECT_EQ(runner->log[i].frame, expected[i].second) << expected[i].first;
    }
    EXPECT_FLOAT_EQ(runner->log.back().dt, 0.02f);  // elapsed time reads the fixed step during one
    EXPECT_FLOAT_EQ(runner->log[1].dt, 0.1f);
}

TEST_F(TaskTest, ParentResumesWhenItsChildFinishes) {
    runner->StartTask(Parent(*runner));
    world.Frame(0.1f);
    ASSERT_EQ(runner->log.size(), 2u);
    EXPECT_EQ(runner->log[0].what, "child");
    EXPECT_EQ(runner->log[1].what, "parent");
    EXPECT_EQ(runner->log[1].frame, runner->log[0].frame);
    EXPECT_EQ(world.Tasks().Count(), 0u);
}

TEST_F(TaskTest, DisablingTheComponentEndsItsTasks) {
    runner->StartTask(Forever(*runner));
    runner->StartTask(Forever(*runner));
    world.Frame(0.1f);
    EXPECT_EQ(world.Tasks().Count(runner), 2u);
    runner->SetEnabled(false);
    EXPECT_EQ(world.Tasks().Count(runner), 0u);
    const size_t before = runner->log.size();
    world.Frame(0.1f);
    EXPECT_EQ(runner->log.size(), before);
}

TEST_F(TaskTest, OperationWaitResumesOnceDone) {
    auto op = std::make_shared<DoneLater>();
    runner->StartTask(WaitOn(*runner, op));
    world.Frame(0.1f);
    EXPECT_TRUE(runner->log.empty());
    op->Finish();
    world.Frame(0.1f);
    ASSERT_EQ(runner->log.size(), 1u);
}

}  // namespace
