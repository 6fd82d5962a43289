// Scene files: asynchronous loads that hold at 0.9, references by id, content errors that name the file
// and the JSON pointer of the value at fault, and the work components have done ahead while they load.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/ComponentType.h"
#include "engine/core/ContentError.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Preparation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/engine/EngineWorld.h"

using namespace engine;

namespace {

class Spinner : public Component {
  public:
    float speed = 1;
    int count = 0;
    Ref<Node> target;
    Ref<Spinner> other;
    std::string label;
    void Fields(FieldVisitor& v) override {
        v("speed", speed);
        v("count", count);
        v("target", target);
        v("other", other);
        v("label", label);
    }
};

// Work done ahead in a number of steps of a few milliseconds each; a negative number of steps fails.
class Counting : public Preparation {
  public:
    explicit Counting(int steps_) : steps(steps_) {}
    bool Step() override {
        if (steps < 0) throw std::runtime_error("this work cannot be done");
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        return ++done >= steps;
    }
    int steps, done = 0;
};

// A component whose class prepares its work ahead, and what it was handed when it was created.
class Surveyor : public Component {
  public:
    int steps = 0;
    int stepsDoneAtCreation = -1;  // -1: nothing was handed over
    static std::shared_ptr<Preparation> Prepare(Assets&, const nlohmann::json& fields) {
        return std::make_shared<Counting>(fields.value("steps", 0));
    }
    void Fields(FieldVisitor& v) override { v("steps", steps); }
    void TakePreparation(std::shared_ptr<Preparation> preparation) override {
        handed = std::dynamic_pointer_cast<Counting>(preparation);
    }
    void OnCreate() override { stepsDoneAtCreation = handed ? handed->done : -1; }

  private:
    std::shared_ptr<Counting> handed;
};

// Makes `parts` child nodes one creation step at a time, and fails at step `failAt` (0: never) as a
// content fault would. Records what it saw of itself when it was enabled, and the order of creation hooks.
class Builder : public Component {
  public:
    int parts = 0;
    int failAt = 0;
    int partsWhenEnabled = -1;
    static inline std::vector<std::string> created;
    void Fields(FieldVisitor& v) override {
        v("parts", parts);
        v("failAt", failAt);
    }
    void OnCreate() override { created.push_back(GetNode().Name()); }
    bool ContinueCreation() override {
        if (made + 1 == failAt) throw ContentError("models/part.prefab.json", "/nodes/0", "a bad part");
        if (made < parts) GetWorld().CreateNode("part " + std::to_string(made++), &GetNode());
        return made == parts;
    }
    void OnEnable() override { partsWhenEnabled = static_cast<int>(GetNode().Children().size()); }

  private:
    int made = 0;
};

class SceneTest : public ::testing::Test {
  protected:
    SceneTest()
        : root(std::filesystem::temp_directory_path() / ("tenfold-scenes-" + std::to_string(::getpid()))) {
        ComponentRegistry::Register<Spinner>("Spinner");
        ComponentRegistry::Register<Surveyor>("Surveyor");
        ComponentRegistry::Register<Builder>("Builder");
        Builder::created.clear();
        std::filesystem::create_directories(root / "scenes");
        world.Get<Assets>().SetRoots({root});
    }
    ~SceneTest() override { std::filesystem::remove_all(root); }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "scenes" / (name + ".json")) << text;
    }

    std::filesystem::path root;
    EngineWorld world;
};

const char* kGood = R"({"nodes": [
  {"id": "a", "name": "A", "position": [1, 2, 3],
   "components": [{"type": "Spinner", "id": "spin", "fields": {"speed": 2.5, "target": "#B", "other": "#b2"}}],
   "children": [{"name": "B", "active": false}]},
  {"id": "b2", "name": "Other", "components": [{"type": "Spinner"}]}
]})";

TEST_F(SceneTest, AdditiveLoadHoldsAtTheReadyPointUntilAllowed) {
    Write("Extra", kGood);
    auto op = world.Scenes().LoadAsync("Extra", LoadMode::Additive);
    op->allowSceneActivation = false;
    for (int i = 0; i < 200 && op->Progress() < 0.9f; ++i) {
        world.Frame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    for (int i = 0; i < 5; ++i)
        world.Frame(0.02f);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(world.FindNode("A"), nullptr);

    op->allowSceneActivation = true;
    world.Frame(0.02f);
    EXPECT_TRUE(op->IsDone());
    ASSERT_NE(world.FindScene("Extra"), nullptr);
    Node* a = world.FindNode("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetScene(), world.FindScene("Extra"));
    auto* spin = a->GetComponent<Spinner>();
    EXPECT_FLOAT_EQ(spin->speed, 2.5f);
    EXPECT_EQ(spin->target.Get(), a->FindChild("B"));
    EXPECT_EQ(spin->other.Get(), world.FindNode("Other")->GetComponent<Spinner>());
    EXPECT_FLOAT_EQ(a->Position().y, 2);
}

TEST_F(SceneTest, SingleLoadReplacesTheOtherScenes) {
    Write("First", kGood);
    Write("Second", R"({"nodes": [{"name": "Only"}]})");
    world.Scenes().LoadNow("First", LoadMode::Single);
    EXPECT_NE(world.FindNode("A"), nullptr);
    world.Scenes().LoadNow("Second", LoadMode::Single);
    EXPECT_EQ(world.FindNode("A"), nullptr);
    EXPECT_NE(world.FindNode("Only"), nullptr);
    ASSERT_EQ(world.LoadedScenes().size(), 1u);
    EXPECT_EQ(world.LoadedScenes()[0]->Name(), "Second");
}

struct BadScene {
    const char* text;
    const char* pointer;
    const char* words;
};

TEST_F(SceneTest, ContentErrorsNameTheFileAndPointer) {
    const BadScene cases[] = {
        {R"({"nodes": [{"name": "x", "components": [{"type": "Nope"}]}]})", "/nodes/0/components/0/type",
         "unknown component type"},
        {R"({"nodes": [{"components": [{"type": "Spinner", "fields": {"sped": 1}}]}]})",
         "/nodes/0/components/0/fields/sped", "unknown field \"sped\"; did you mean \"speed\"?"},
        {R"({"nodes": [{"nmae": "x"}]})", "/nodes/0/nmae", "unknown key \"nmae\"; did you mean \"name\"?"},
        {R"({"nodes": [{"components": [{"type": "Spinner", "fields": {"speed": "fast"}}]}]})",
         "/nodes/0/components/0/fields/speed", "expected a number"},
        {R"({"nodes": [{"components": [{"type": "Spinner", "fields": {"count": 1.5}}]}]})",
         "/nodes/0/components/0/fields/count", "expected an integer"},
        {R"({"nodes": [{"components": [{"type": "Spinner", "fields": {"target": "#ghost"}}]}]})",
         "/nodes/0/components/0/fields/target", "names nothing"},
        {R"({"nodes": [{"name": "n", "components": [{"type": "Spinner", "fields": {"other": "#n"}}]}, {"name": "n"}]})",
         "/nodes/0/components/0/fields/other", "ambiguous"},
        {R"({"nodes": [{"name": "n", "prefab": "../outside.prefab.json"}]})", "/nodes/0/prefab",
         "leaves the content folder"},
        {R"({"nodes": [{"name": "n", "prefab": "models/missing.prefab.json"}]})", "/nodes/0/prefab",
         "no such asset"},
        {R"({"nodes": [{"name": "n", "layer": 40}]})", "/nodes/0/layer", "0..31"},
        {R"({"nodes": [{"name": "n",]})", "", "bad JSON at line 1"},
    };
    for (const auto& c : cases) {
        Write("Bad", c.text);
        try {
            world.Scenes().LoadNow("Bad", LoadMode::Additive);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "scenes/Bad.json") << c.text;
            EXPECT_EQ(e.Pointer(), c.pointer) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
        EXPECT_EQ(world.FindNode("n"), nullptr) << "a failed load leaves no nodes behind: " << c.text;
    }
}

TEST_F(SceneTest, TheLoaderDoesAComponentsWorkAheadAndHandsItOverBeforeTheCreationHook) {
    const struct {
        const char* name;
        bool threaded, spread;
        int fewestFrames;  // at least this many frames pass before the scene is there
    } cases[] = {
        {"on the loader's thread", true, false, 1},
        {"at once at the end of a frame", false, false, 1},
        // Twelve steps of 3 ms against a budget of 8 ms a frame.
        {"spread over frames without a thread", false, true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string scene = "Survey" + std::to_string(&c - cases);
        Write(scene, R"({"nodes": [{"name": ")" + scene +
                         R"(", "components": [{"type": "Surveyor", "fields": {"steps": 12}}]}]})");
        world.Scenes().SetThreaded(c.threaded);
        world.Scenes().SetSpreadOverFrames(c.spread);
        auto op = world.Scenes().LoadAsync(scene, LoadMode::Additive);
        std::vector<float> progress;
        int frames = 0;
        for (; frames < 500 && !op->IsDone(); ++frames) {
            world.Frame(0.02f);
            progress.push_back(op->Progress());
            if (c.threaded) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(op->IsDone());
        EXPECT_GE(frames, c.fewestFrames);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "progress only rises";
        Node* node = world.FindNode(scene);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetComponent<Surveyor>()->stepsDoneAtCreation, 12) << "all the work, before creation";
    }
}

TEST_F(SceneTest, WorkThatFailsAheadIsLeftToTheComponentAndTheSceneStillLoads) {
    Write("Survey",
          R"({"nodes": [{"name": "S", "components": [{"type": "Surveyor", "fields": {"steps": -1}}]}]})");
    world.Scenes().SetThreaded(false);
    world.Scenes().SetSpreadOverFrames(true);
    auto op = world.Scenes().LoadAsync("Survey", LoadMode::Additive);
    for (int i = 0; i < 50 && !op->IsDone(); ++i)
        world.Frame(0.02f);
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(world.FindNode("S")->GetComponent<Surveyor>()->stepsDoneAtCreation, -1);
}

const char* kBuilt = R"({"nodes": [
  {"name": "First", "components": [{"type": "Builder"}]},
  {"name": "Maker", "components": [{"type": "Builder", "fields": {"parts": 200}}]},
  {"name": "Last", "components": [{"type": "Builder"}]}
]})";

TEST_F(SceneTest, ACreationThatContinuesOverStepsIsSpreadOverFramesAndTheLoadCompletesAfterIt) {
    const struct {
        const char* name;
        bool spread;
        int fewestFrames;  // the load takes at least this many frames from its activation
    } cases[] = {
        // 1 + 200 + 1 steps, a count in proportion to the frame's length where frames are not paced by a
        // clock.
        {"a count of steps a frame", false, 3},
        {"a few milliseconds a frame", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string scene = "Built" + std::to_string(&c - cases);
        Write(scene, kBuilt);
        Builder::created.clear();
        world.Scenes().SetThreaded(false);
        world.Scenes().SetSpreadOverFrames(c.spread);
        auto op = world.Scenes().LoadAsync(scene, LoadMode::Additive);
        Scene& before = world.ActiveScene();
        int frames = 0;
        for (; frames < 100 && !op->IsDone(); ++frames) {
            world.Frame(0.02f);
            EXPECT_EQ(&world.ActiveScene(), &before) << "the active scene stays between steps";
            if (!op->IsDone() && world.FindScene(scene)) {
                EXPECT_FALSE(world.FindScene(scene)->Complete());
                Node* maker = world.FindNode("Maker");
                EXPECT_TRUE(!maker || !maker->GetComponent<Builder>()->IsActiveAndEnabled())
                    << "nothing of the scene runs before its last step";
            }
        }
        ASSERT_TRUE(op->IsDone());
        EXPECT_GE(frames, c.fewestFrames);
        EXPECT_EQ(Builder::created, (std::vector<std::string>{"First", "Maker", "Last"}))
            << "each creation hook waits for the creation before it to be complete";
        Node* maker = world.FindNode("Maker");
        ASSERT_NE(maker, nullptr);
        EXPECT_EQ(maker->GetScene(), world.FindScene(scene));
        EXPECT_EQ(maker->GetComponent<Builder>()->partsWhenEnabled, 200) << "enabled once complete";
        world.UnloadScene(*world.FindScene(scene));
    }
    // A load made at once makes it all before it returns.
    Write("AtOnce", kBuilt);
    world.Scenes().LoadNow("AtOnce", LoadMode::Additive);
    EXPECT_EQ(world.FindNode("Maker")->GetComponent<Builder>()->partsWhenEnabled, 200);
}

TEST_F(SceneTest, AFaultMidWayThroughACreationInStepsLeavesNothingOfTheScene) {
    Write("Faulty", R"({"nodes": [
      {"name": "Maker", "components": [{"type": "Builder", "fields": {"parts": 200, "failAt": 150}}]},
      {"name": "Other", "components": [{"type": "Spinner"}]}]})");
    const auto expectNothingLeft = [this] {
        EXPECT_EQ(world.FindNode("Maker"), nullptr);
        EXPECT_EQ(world.FindNode("Other"), nullptr);
        EXPECT_EQ(world.FindNode("part 0"), nullptr);
    };
    world.Scenes().SetThreaded(false);
    world.Scenes().LoadAsync("Faulty", LoadMode::Additive);
    try {
        for (int i = 0; i < 100; ++i)
            world.Frame(0.02f);
        ADD_FAILURE() << "the load did not fail";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "models/part.prefab.json");
        EXPECT_EQ(e.Pointer(), "/nodes/0");
    }
    expectNothingLeft();
    EXPECT_FALSE(world.Scenes().Loading());
    EXPECT_THROW(world.Scenes().LoadNow("Faulty", LoadMode::Additive), ContentError);
    expectNothingLeft();
}

TEST_F(SceneTest, AsyncLoadErrorsSurfaceOnTheMainThread) {
    Write("Broken", R"({"nodes": [{"components": [{"type": "Nope"}]}]})");
    world.Scenes().LoadAsync("Broken", LoadMode::Additive);
    EXPECT_THROW(
        {
            for (int i = 0; i < 500; ++i) {
                world.Frame(0.02f);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        },
        ContentError);
}

}  // namespace
