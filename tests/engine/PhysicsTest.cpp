// Ray casts: the nearest hit through rotated and scaled boxes and spheres, layers, inactive nodes and
// disabled colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/EngineWorld.h"

using namespace engine;

namespace {

constexpr float kFar = std::numeric_limits<float>::infinity();

class PhysicsTest : public ::testing::Test {
  protected:
    Node& Box(const char* name, Vec3 position, Vec3 euler = Vec3(0), Vec3 scale = Vec3(1)) {
        Node& n = world.CreateNode(name);
        n.SetLocalPosition(position);
        n.SetLocalEulerAngles(euler);
        n.SetLocalScale(scale);
        n.AddComponent<BoxCollider>();
        return n;
    }
    Node& Sphere(const char* name, Vec3 position, float radius, Vec3 scale = Vec3(1)) {
        Node& n = world.CreateNode(name);
        n.SetLocalPosition(position);
        n.SetLocalScale(scale);
        n.AddComponent<SphereCollider>()->radius = radius;
        return n;
    }
    // The distance to the first hit along +z from the origin, or -1.
    float Cast(uint32_t mask = kDefaultRaycastLayers, float maxDistance = kFar) {
        RaycastHit hit;
        if (!Physics::Raycast(Vec3(0), Vec3(0, 0, 2), maxDistance, hit, mask)) return -1;
        EXPECT_NEAR(hit.point.z, hit.distance, 1e-4f);
        last = hit.node;
        return hit.distance;
    }

    EngineWorld world;
    Node* last = nullptr;
};

TEST_F(PhysicsTest, EachShapeIsHitWhereTheRayEntersItsWorldShape) {
    struct Case {
        const char* what;
        std::function<void()> build;
        float distance;
    };
    const Case cases[] = {
        {"unit box", [this] { Box("b", Vec3(0, 0, 5)); }, 4.5f},
        {"box turned 45° meets the ray with its edge", [this] { Box("b", Vec3(0, 0, 5), Vec3(0, 45, 0)); },
         5 - std::sqrt(0.5f)},
        {"box stretched along the ray", [this] { Box("b", Vec3(0, 0, 10), Vec3(0), Vec3(1, 1, 4)); }, 8},
        {"box turned and stretched: its long side faces the ray",
         [this] { Box("b", Vec3(0, 0, 10), Vec3(0, 90, 0), Vec3(4, 1, 1)); }, 8},
        {"box beside the ray", [this] { Box("b", Vec3(2, 0, 5)); }, -1},
        {"box behind", [this] { Box("b", Vec3(0, 0, -5)); }, -1},
        {"the ray starts inside", [this] { Box("b", Vec3(0, 0, 0.2f)); }, -1},
        {"sphere", [this] { Sphere("s", Vec3(0, 0, 20), 1); }, 19},
        {"sphere grows by its largest scale", [this] { Sphere("s", Vec3(0, 0, 20), 0.5f, Vec3(1, 3, 1)); },
         18.5f},
        {"sphere grazed off centre", [this] { Sphere("s", Vec3(0.6f, 0, 10), 1); }, 9.2f},
        {"sphere missed", [this] { Sphere("s", Vec3(1.1f, 0, 10), 1); }, -1},
    };
    for (const Case& c : cases) {
        c.build();
        EXPECT_NEAR(Cast(), c.distance, 1e-4f) << c.what;
        if (Node* n = world.FindNode("b")) world.DestroyNow(*n);
        if (Node* n = world.FindNode("s")) world.DestroyNow(*n);
    }
}

TEST_F(PhysicsTest, NearestHitWinsAndSkipsWhatTheRayMayNotSee) {
    Node& far = Sphere("Far", Vec3(0, 0, 20), 1);
    Node& child = Box("Child", Vec3(0, 0, 9));
    Node& parent = world.CreateNode("Parent");
    child.SetParent(&parent);
    Node& hidden = Box("Hidden", Vec3(0, 0, 6));
    hidden.SetLayer(kIgnoreRaycastLayer);
    Node& near = Box("Near", Vec3(0, 0, 3));
    auto* nearBox = near.GetComponent<BoxCollider>();

    EXPECT_FLOAT_EQ(Cast(), 2.5f);
    EXPECT_EQ(last, &near);
    EXPECT_FLOAT_EQ(Cast(kDefaultRaycastLayers, 2), -1) << "beyond the maximum distance";

    nearBox->SetEnabled(false);
    EXPECT_FLOAT_EQ(Cast(), 8.5f) << "a disabled collider and the ignored layer are skipped";
    EXPECT_FLOAT_EQ(Cast(~0u), 5.5f) << "an explicit mask reaches every layer";
    EXPECT_FLOAT_EQ(Cast(1u << kIgnoreRaycastLayer), 5.5f);

    parent.SetActive(false);
    EXPECT_FLOAT_EQ(Cast(), 19) << "under an inactive parent";
    EXPECT_EQ(last, &far);
    parent.SetActive(true);
    nearBox->SetEnabled(true);
    EXPECT_FLOAT_EQ(Cast(), 2.5f);

    world.DestroyNow(near);
    EXPECT_FLOAT_EQ(Cast(), 8.5f);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0), kFar, hit)) << "no direction";
}

}  // namespace
