// Scene files: asynchronous loads that hold at 0.9, references by id, and content errors that name the
// file and the JSON pointer of the value at fault.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Assets.h"
#include "engine/core/ComponentType.h"
#include "engine/core/ContentError.h"
#include "engine/core/FieldVisitor.h"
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

class SceneTest : public ::testing::Test {
  protected:
    SceneTest()
        : root(std::filesystem::temp_directory_path() / ("tenfold-scenes-" + std::to_string(::getpid()))) {
        ComponentRegistry::Register<Spinner>("Spinner");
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
