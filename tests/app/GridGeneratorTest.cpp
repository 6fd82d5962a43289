// The per-decade grids and rings cloned from their two templates, and the grid's tint.
#include <gtest/gtest.h>

#include <cmath>

#include "ScaleScene.h"
#include "app/scale/ScaleCircle.h"
#include "app/visuals/GridController.h"
#include "app/visuals/GridGenerator.h"

namespace app {
namespace {

class GridGeneratorTest : public testing::ScaleScene {
  protected:
    GridGeneratorTest() {
        gridBase = &Template("Grid Template", tintMaterial);
        gridBase->GetNode().FindChild("ModelHolder/Grid")->AddComponent<GridController>();
        circleBase = &Template("Circle Template", ringMaterial);
        engine::Node& holder = *circleBase->GetNode().FindChild("ModelHolder");
        engine::Node& spinner = world->CreateNode("Spinner", &holder);
        auto* label = spinner.AddComponent<engine::TextMesh>();
        auto* ringRenderer = holder.FindChild("Grid")->GetComponent<engine::MeshRenderer>();
        Create<ScaleCircle>(holder, [&](ScaleCircle& c) {
            c.TextSpinner = &spinner;
            c.TextMesh = label;
            c.CircleRenderer = ringRenderer;
        });
    }

    // An inactive scaler object with one flat model below its holder.
    ScalerObject& Template(const std::string& name, const std::shared_ptr<engine::Material>& material) {
        engine::Node& root = world->CreateNode(name);
        root.SetActive(false);
        engine::Node& holder = world->CreateNode("ModelHolder", &root);
        engine::Node& model = world->CreateNode("Grid", &holder);
        model.AddComponent<engine::MeshHolder>()->SetMesh(engine::BuiltinMesh("Plane"));
        model.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return *root.AddComponent<ScalerObject>();
    }

    GridGenerator& Generate(int minScale, int maxScale) {
        engine::Node& node = world->CreateNode("Grids");
        return Create<GridGenerator>(node, [&](GridGenerator& g) {
            g.GridBase = gridBase;
            g.CircleBase = circleBase;
            g.minScale = minScale;
            g.maxScale = maxScale;
            g.GridHeight = -1.25f;
            g.OverrideFadeMagnitude = 1.5f;
        });
    }

    // The clones in creation order, told apart by their templates' names.
    std::vector<ScalerObject*> Clones(const std::string& name) const {
        std::vector<ScalerObject*> found;
        for (ScalerObject* so : world->FindAll<ScalerObject>())
            if (so->GetNode().Name() == name && so != gridBase && so != circleBase) found.push_back(so);
        return found;
    }

    ScalerObject* gridBase = nullptr;
    ScalerObject* circleBase = nullptr;
    std::shared_ptr<engine::Material> tintMaterial =
        testing::MaterialWith("_TintColor", engine::PropertyType::Color);
    std::shared_ptr<engine::Material> ringMaterial =
        testing::MaterialWith("_Color", engine::PropertyType::Color);
};

TEST_F(GridGeneratorTest, EveryPowerOfTenGetsAGridAndARingWithItsSizeAtTheFixedSpot) {
    Generate(-2, 3);
    const std::vector<ScalerObject*> grids = Clones("Grid Template");
    const std::vector<ScalerObject*> rings = Clones("Circle Template");
    ASSERT_EQ(grids.size(), 6u);
    ASSERT_EQ(rings.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const int power = -2 + i;
        for (const ScalerObject* so : {grids[i], rings[i]}) {
            SCOPED_TRACE(so->GetNode().Name() + " for 10^" + std::to_string(power));
            EXPECT_TRUE(so->NoInfo);
            EXPECT_TRUE(so->Placement.FixedPositionOnly);
            ASSERT_TRUE(so->MagnitudeCutoffOverride.has_value());
            EXPECT_EQ(*so->MagnitudeCutoffOverride, 1.5f);
            EXPECT_EQ(so->FixedPosition, engine::Vec3(0, -1.25f, 0));
            EXPECT_EQ(so->Scale(), static_cast<double>(std::pow(10.0f, static_cast<float>(power))));
            EXPECT_TRUE(so->GetNode().ActiveSelf());
        }
        EXPECT_EQ(rings[i]->GetNode().GetComponentInChildren<ScaleCircle>()->TextMesh->Text(),
                  "10<sup>" + std::to_string(power) + "</sup>");
    }
}

TEST_F(GridGeneratorTest, ARangeOfOnePowerMakesOnePairAndAnEmptyRangeNone) {
    Generate(4, 4);
    EXPECT_EQ(Clones("Grid Template").size(), 1u);
    EXPECT_EQ(Clones("Circle Template").size(), 1u);
    Generate(5, 4);
    EXPECT_EQ(Clones("Grid Template").size(), 1u);
    EXPECT_EQ(Clones("Circle Template").size(), 1u);
}

TEST_F(GridGeneratorTest, OnlyTheGridsNearTheViewedScaleShowAndTheyTakeTheTint) {
    Generate(-3, 3);
    Arrange();
    controller->ScaleMagnitude = 0.5f;
    Frames(3);
    std::vector<int> shown;
    for (const ScalerObject* grid : Clones("Grid Template"))
        if (ModelHolder(*grid).ActiveSelf())
            shown.push_back(static_cast<int>(std::lround(std::log10(grid->Scale()))));
    EXPECT_EQ(shown, (std::vector<int>{0, 1}));
    const ScalerObject& grid = *Clones("Grid Template")[3];
    const auto& material =
        ModelHolder(grid).GetComponentInChildren<engine::MeshRenderer>()->Materials().front();
    EXPECT_EQ(material->GetColor("_TintColor"), ScalerController::TintColor());
    EXPECT_NE(material.get(), tintMaterial.get()) << "the grid tints its own copy of the material";
}

}  // namespace
}  // namespace app
