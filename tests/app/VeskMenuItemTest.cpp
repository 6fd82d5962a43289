// A menu item's response to the viewer's gaze.
#include <gtest/gtest.h>

#include "MenuScene.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace app {
namespace {

class VeskMenuItemTest : public testing::MenuScene {};

TEST_F(VeskMenuItemTest, AGazedItemComesForwardAndBrightensWhileALabelStaysPut) {
    BuildMenuScene({{2, 0, 0, 0}}, false);
    engine::Node& item = *world->FindNode("Metric");
    engine::Node& label = *world->FindNode("Label");
    auto fade = [](engine::Node& n) {
        return n.GetComponent<engine::MeshRenderer>()->SharedMaterial()->GetFloat("_Fade");
    };
    LookAt("Metric");
    Frames(12);
    EXPECT_NEAR(item.Position().z, 4 - 0.1f, 1e-5f);
    EXPECT_NEAR(fade(item), 1, 1e-5f);
    EXPECT_EQ(label.Position().z, 4);
    EXPECT_EQ(fade(label), 1);

    LookAway();
    Frames(12);
    EXPECT_NEAR(item.Position().z, 4, 1e-5f);
    EXPECT_NEAR(fade(item), 0.4f, 1e-5f);

    // A destroyed item leaves its material as authored.
    const auto material = item.GetComponent<engine::MeshRenderer>()->SharedMaterial();
    material->SetFloat("_GlowBoost", 3);
    world->DestroyNow(item);
    EXPECT_EQ(material->GetFloat("_Fade"), 1);
    EXPECT_EQ(material->GetFloat("_GlowBoost"), 0.5f);
}

}  // namespace
}  // namespace app
