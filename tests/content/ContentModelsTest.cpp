// The shipped models and materials: every one loads and builds, every catalog entry has its model, and each
// model stands on the floor at about one unit and fades through "_Fade".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/AppComponents.h"
#include "app/scale/ObjectCatalog.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/Random.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneInstantiation.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/EngineWorld.h"

namespace engine::testing {
namespace {

const std::filesystem::path kSource = std::filesystem::path(TENFOLD_SOURCE_DIR) / "content";
const std::filesystem::path kGenerated = std::filesystem::path(TENFOLD_BINARY_DIR) / "content";

// Content paths (relative to the content folder) of the files under `folder` ending in `suffix`.
std::vector<std::string> ContentFiles(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.ends_with(suffix))
            paths.push_back(std::filesystem::relative(entry.path(), kSource).generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

class ContentModels : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clouds of stars and galaxies are built by the app's own components, and models carry sounds,
        // animations and the app's reactions to a gaze besides their meshes.
        app::RegisterAppComponents();
        world.Get<Assets>().SetRoots({kSource, kGenerated});
        if (!std::filesystem::exists(kGenerated / "textures/textures.txt"))
            GTEST_SKIP() << "the generated textures are missing; build the tenfold_content target first";
    }

    // Builds a model under a fresh root; ADD_FAILUREs name the file when it does not load.
    Node* Build(const std::string& path) {
        try {
            const SceneDesc desc = ParseSceneFile(world.Get<Assets>(), path);
            if (desc.roots.size() != 1) {
                ADD_FAILURE() << path << " holds " << desc.roots.size() << " root nodes";
                return nullptr;
            }
            return InstantiateScene(world, desc).front();
        } catch (const ContentError& e) {
            ADD_FAILURE() << e.what();
            return nullptr;
        }
    }

    EngineWorld world;
};

TEST_F(ContentModels, EveryMaterialLoadsWithItsShaderAndTextures) {
    for (const std::string& path : ContentFiles("materials", ".material.json")) {
        try {
            const auto material = world.Get<Assets>().Load<Material>(path);
            EXPECT_TRUE(material->GetShader()) << path;
        } catch (const ContentError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST_F(ContentModels, EveryCatalogEntryHasItsModel) {
    std::ifstream in(kSource / "objects.json");
    const nlohmann::json catalog = nlohmann::json::parse(in);
    std::set<std::string> keys;
    for (const auto& entry : catalog.at("objects")) {
        const std::string key = entry.at("model").get<std::string>();
        keys.insert(key);
        EXPECT_TRUE(world.Get<Assets>().Exists(app::ObjectCatalog::ModelPrefabPath(key)))
            << entry.at("name").get<std::string>() << " wants the model " << key;
    }
    EXPECT_FALSE(keys.empty());
}

// Each model is drawn at its authored size when its object is at the viewed scale, and the label and
// location stick are placed from its box, so a model must stand on y = 0 and measure about one unit; every
// part must fade with the object.
TEST_F(ContentModels, EveryModelBuildsStandsOnTheFloorAtAboutOneUnitAndFades) {
    for (const std::string& path : ContentFiles("models", ".prefab.json")) {
        // Generated clouds draw their layout from the shared random source: the same layout in every run.
        Random::Seed(1);
        Node* root = Build(path);
        if (!root) continue;
        const auto renderers = root->GetComponentsInChildren<MeshRenderer>(true);
        if (renderers.empty()) {
            ADD_FAILURE() << path << " draws nothing";
            continue;
        }
        Vec3 lo(1e9f), hi(-1e9f);
        for (MeshRenderer* r : renderers) {
            EXPECT_TRUE(r->GetMesh()) << path << ": " << r->GetNode().Name() << " has no mesh";
            const std::shared_ptr<Material> material = r->SharedMaterial();
            ASSERT_TRUE(material) << path << ": " << r->GetNode().Name() << " has no material";
            EXPECT_TRUE(material->HasProperty("_Fade"))
                << path << ": " << r->GetNode().Name() << " uses " << material->name << ", which cannot fade";
            const Bounds b = r->WorldBounds();
            lo = glm::min(lo, b.Min());
            hi = glm::max(hi, b.Max());
        }
        const Vec3 size = hi - lo;
        const float largest = std::max({size.x, size.y, size.z});
        EXPECT_NEAR(lo.y, 0.0f, 0.12f) << path << " should stand on y = 0";
        EXPECT_GE(largest, 0.5f) << path << " is too small";
        EXPECT_LE(largest, 2.5f) << path << " is too large";
        world.DestroyNow(*root);
    }
}

// The span a viewer reads off a model as the size its label gives: a round thing's diameter is its widest
// span; a height, a depth or a thickness stands along up; a length or a distance is the longest side, lying
// or standing; a width is the narrower way across the ground, as across a strand lying or standing.
float SpanAlong(const std::string& measure, Vec3 size) {
    if (measure == "height" || measure == "depth" || measure == "thickness") return size.y;
    if (measure == "width") return std::min(size.x, size.z);
    return std::max({size.x, size.y, size.z});
}

// The box of the parts a label measures: those tagged "Measured" (the line of a distance without the dots at
// its ends, one cell of a cluster, a star without its glow), or the whole model when none is.
Bounds MeasuredBox(Node& model) {
    Vec3 lo(1e9f), hi(-1e9f), taggedLo(1e9f), taggedHi(-1e9f);
    for (MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>(true)) {
        const Bounds b = r->WorldBounds();
        lo = glm::min(lo, b.Min());
        hi = glm::max(hi, b.Max());
        bool tagged = false;
        for (const Node* n = &r->GetNode(); n && !tagged; n = n->Parent())
            tagged = n->CompareTag("Measured");
        if (!tagged) continue;
        taggedLo = glm::min(taggedLo, b.Min());
        taggedHi = glm::max(taggedHi, b.Max());
    }
    if (taggedLo.x <= taggedHi.x) lo = taggedLo, hi = taggedHi;
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// A model is drawn at its authored size when its object is at the viewed scale, so the span its label names
// must be one unit: otherwise the label and the drawing disagree about the object's size.
TEST_F(ContentModels, EveryModelSpansOneUnitAlongWhatItsLabelMeasures) {
    for (const app::CatalogEntry& entry : app::ObjectCatalog::Read(world.Get<Assets>(), "objects.json")) {
        Random::Seed(1);
        Node* root = Build(app::ObjectCatalog::ModelPrefabPath(entry.model));
        if (!root) continue;
        const float span = SpanAlong(entry.measure, MeasuredBox(*root).Size());
        EXPECT_NEAR(span, 1.0f, 0.05f) << entry.name << " (" << entry.model << ") is drawn " << span
                                       << " units along its " << entry.measure;
        world.DestroyNow(*root);
    }
}

}  // namespace
}  // namespace engine::testing
