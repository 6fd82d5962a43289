// The object catalog made into object records when the experience scene loads, and the faults in it that
// stop the load with the file and the place named.
#include "app/scale/ObjectCatalog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "AppTestWorld.h"
#include "app/AppComponents.h"
#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerObject.h"
#include "app/scale/ScalerObjectInfo.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/render/MeshRenderer.h"
#include "quantities/Culture.h"

namespace app {
namespace {

class ObjectCatalogTest : public testing::AppTestWorld {
  protected:
    ObjectCatalogTest() {
        RegisterAppComponents();
        // The test's own folder comes first, so a test can put a faulty catalog over the good one.
        world->Get<engine::Assets>().SetRoots({dir, TENFOLD_SOURCE_DIR "/tests/app/catalog_content",
                                               TENFOLD_SOURCE_DIR "/tests/app/scale_content",
                                               TENFOLD_SOURCE_DIR "/content"});
        world->Scenes().SetThreaded(false);
        Mensurae::Culture::SetCurrent("en-US");
    }
    ~ObjectCatalogTest() override { Mensurae::Culture::SetCurrentFromEnvironment(); }

    void LoadScale() { world->Scenes().LoadNow("Scale", engine::LoadMode::Single); }

    std::map<std::string, ScalerObjectInfo*> Records() const {
        std::map<std::string, ScalerObjectInfo*> byName;
        for (ScalerObjectInfo* info : world->FindAll<ScalerObjectInfo>())
            byName[info->Name] = info;
        return byName;
    }
};

TEST_F(ObjectCatalogTest, EveryEntryBecomesARecordWithItsModelBeforeTheArrangementLooksForThem) {
    LoadScale();
    auto records = Records();
    ASSERT_EQ(records.size(), 3u);

    const ScalerObjectInfo& sand = *records.at("Grain of sand");
    EXPECT_DOUBLE_EQ(sand.Scale, 0.0005);
    EXPECT_FALSE(sand.Placement.NoHeight);
    EXPECT_FLOAT_EQ(sand.Placement.RadiusMod, 1);
    // The model hangs below the record, so that the arrangement keeps it when it drops the record's own
    // placeholder mesh.
    ASSERT_NE(sand.GetNode().FindChild("Pebble"), nullptr);
    EXPECT_NE(sand.GetNode().FindChild("Pebble")->GetComponent<engine::MeshRenderer>(), nullptr);

    const ScalerObjectInfo& person = *records.at("Person");
    EXPECT_DOUBLE_EQ(person.Scale, 1.7);
    EXPECT_TRUE(person.Placement.NoHeight);
    EXPECT_FLOAT_EQ(person.Placement.RadiusMod, 1.5f);
    EXPECT_NE(person.GetNode().FindChild("Figure/Body"), nullptr);

    const ScalerObjectInfo& sign = *records.at("Sign");
    EXPECT_TRUE(sign.Placement.FixedPositionOnly);
    EXPECT_TRUE(sign.Placement.StayInFrontPlayer);
    EXPECT_FLOAT_EQ(sign.Placement.ConstantRadius, 3);
    EXPECT_FLOAT_EQ(sign.Placement.OverrideHeight, 0.5f);
    // Two entries share a model; each has its own copy of it.
    EXPECT_NE(sign.GetNode().FindChild("Pebble"), sand.GetNode().FindChild("Pebble"));

    // The flow sets the scene up once it is active; the records are all there by then.
    ScaleDemoSetup::Current()->Setup();
    FramesUntil([] { return ScaleDemoSetup::Current()->IsArranged(); }, 10);
    ASSERT_TRUE(ScaleDemoSetup::Current()->IsArranged());
    std::map<std::string, const ScalerObject*> arranged;
    for (const auto& so : ScaleDemoSetup::Current()->ArrangedObjects())
        if (so) arranged[so->Name] = so.Get();
    ASSERT_EQ(arranged.size(), 3u);
    EXPECT_DOUBLE_EQ(arranged.at("Person")->Scale(), 1.7);
    EXPECT_EQ(arranged.at("Person")->LabelText(), "Person\n<size=-4>(1.70 m)</size>");
    EXPECT_TRUE(arranged.at("Sign")->Placement.FixedPositionOnly);
    EXPECT_FLOAT_EQ(arranged.at("Person")->Placement.RadiusMod, 1.5f);
}

TEST_F(ObjectCatalogTest, AFaultInTheCatalogStopsTheLoadNamingTheFileAndThePlace) {
    struct Case {
        const char* entry;  // the first of two entries; the second is always good
        const char* pointer;
        const char* says;
    };
    const Case cases[] = {
        {R"({"name": "Earth", "size": "12742 km", "model": "test:pebbel"})", "/objects/0/model",
         "no model \"test:pebbel\": there is no models/test/pebbel.prefab.json"},
        {R"({"name": "Earth", "size": "12742 km", "model": "pebble"})", "/objects/0/model",
         "a model is written \"family:variant\", got \"pebble\""},
        {R"({"name": "Earth", "model": "test:pebble"})", "/objects/0/size", "every object needs its size"},
        {R"({"name": "Earth", "size": "-3 km", "model": "test:pebble"})", "/objects/0/size",
         "a size is a positive length with its unit"},
        {R"({"name": "Earth", "size": "big", "model": "test:pebble"})", "/objects/0/size",
         "a size is a positive length with its unit"},
        {R"({"name": "Earth", "size": "12742 furlongs", "model": "test:pebble"})", "/objects/0/size",
         "a size is a positive length with its unit"},
        {R"({"name": "Earth", "size": 1.2742e7, "model": "test:pebble"})", "/objects/0/size",
         "expected text"},
        {R"({"size": "1 m", "model": "test:pebble"})", "/objects/0/name", "every object needs a \"name\""},
        {R"({"name": "Earth", "size": "1 m", "model": "test:pebble", "NoHieght": true})",
         "/objects/0/NoHieght", "unknown field \"NoHieght\"; did you mean \"NoHeight\"?"},
        {R"({"name": "Earth", "size": "1 m", "model": "test:pebble", "NoHeight": 1})", "/objects/0/NoHeight",
         "expected true or false"},
        {R"({"name": "Earth", "size": "1 m", "model": "test:pebble", "RadiusMod": "wide"})",
         "/objects/0/RadiusMod", "expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::ofstream(dir / "objects.json")
            << R"({"objects": [)" << c.entry
            << R"(, {"name": "Moon", "size": "3474.8 km", "model": "test:pebble"}]})";
        try {
            LoadScale();
            ADD_FAILURE() << "the scene loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.File(), "objects.json");
            EXPECT_EQ(e.Pointer(), c.pointer);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // The whole catalog is read before the first record is made: nothing of it is left behind.
        EXPECT_TRUE(Records().empty());
    }
}

// Each record in catalog order with its model's nodes and their components, as text to compare.
std::string Outline(const engine::Node& node, int depth = 0) {
    std::string text(static_cast<size_t>(depth) * 2, ' ');
    text += node.Name();
    for (const engine::Component* c : node.Components())
        text += " [" + std::string(c->TypeName()) + "]";
    text += "\n";
    for (const engine::Node* child : node.Children())
        text += Outline(*child, depth + 1);
    return text;
}

// A hundred entries over two models, more than a frame's steps of a load.
void WriteLongCatalog(const std::filesystem::path& file) {
    std::ofstream out(file);
    out << R"({"objects": [)";
    for (int i = 0; i < 100; ++i)
        out << (i ? ", " : "") << R"({"name": "Object )" << i << R"(", "size": ")" << i + 1 << R"( m", "model": ")"
            << (i % 3 ? "test:pebble" : "test:figure") << R"("})";
    out << "]}";
}

TEST_F(ObjectCatalogTest, TheCatalogMadeOverFramesEqualsTheCatalogMadeAtOnce) {
    WriteLongCatalog(dir / "objects.json");
    LoadScale();
    const std::string atOnce = Outline(*world->FindNode("Catalog"));
    world->UnloadScene(*world->FindScene("Scale"));
    Frames(1);

    auto load = world->Scenes().LoadAsync("Scale", engine::LoadMode::Additive);
    int framesWithSomeRecords = 0;
    for (int i = 0; i < 100 && !load->IsDone(); ++i) {
        Frames(1);
        const engine::Node* catalog = world->FindNode("Catalog");
        if (!load->IsDone() && catalog && !catalog->Children().empty()) ++framesWithSomeRecords;
    }
    ASSERT_TRUE(load->IsDone());
    EXPECT_GE(framesWithSomeRecords, 2) << "the records are made over several frames";
    EXPECT_EQ(Outline(*world->FindNode("Catalog")), atOnce);
    EXPECT_EQ(Records().size(), 100u);
}

TEST_F(ObjectCatalogTest, AFaultInAModelMidWayStopsTheLoadAndLeavesNoRecord) {
    std::filesystem::create_directories(dir / "models/test");
    std::ofstream(dir / "models/test/broken.prefab.json")
        << R"({"nodes": [{"name": "Broken", "components": [{"type": "MeshRenderer", "fields": {"materials": 3}}]}]})";
    std::ofstream(dir / "objects.json") << R"({"objects": [
      {"name": "Grain of sand", "size": "0.5 mm", "model": "test:pebble"},
      {"name": "Person", "size": "1.70 m", "model": "test:figure"},
      {"name": "Wreck", "size": "3 m", "model": "test:broken"},
      {"name": "Sign", "size": "1 m", "model": "test:pebble"}]})";
    for (const bool overFrames : {true, false}) {
        SCOPED_TRACE(overFrames ? "over frames" : "at once");
        try {
            if (overFrames) {
                world->Scenes().LoadAsync("Scale", engine::LoadMode::Additive);
                Frames(100);
            } else {
                LoadScale();
            }
            ADD_FAILURE() << "the scene loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.File(), "models/test/broken.prefab.json");
            EXPECT_EQ(e.Pointer(), "/nodes/0/components/0/fields/materials");
        }
        EXPECT_TRUE(Records().empty());
        EXPECT_EQ(world->FindNode("Catalog"), nullptr);
        EXPECT_EQ(world->FindNode("Pebble"), nullptr);
    }
}

TEST_F(ObjectCatalogTest, ModelKeysNameTheirPrefabs) {
    const std::pair<const char*, const char*> keys[] = {
        {"sphere-banded:jupiter", "models/sphere-banded/jupiter.prefab.json"},
        {"star:sun", "models/star/sun.prefab.json"},
        {"star", ""},
        {":sun", ""},
        {"star:", ""},
        {"Star:Sun", ""},
        {"star:sun/../../x", ""},
    };
    for (auto [key, path] : keys)
        EXPECT_EQ(ObjectCatalog::ModelPrefabPath(key), path) << key;
}

}  // namespace
}  // namespace app
