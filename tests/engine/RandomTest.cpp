#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

std::vector<float> MixedDraws() {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(Random::Value());
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(float(Random::Range(0, 100)));
        const Vec3 p = Random::InsideUnitSphere();
        const Vec3 q = Random::OnUnitSphere();
        const Vec2 c = Random::InsideUnitCircle();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, c.x, c.y});
    }
    return out;
}

TEST(Random, SeedRepeatsTheSequence) {
    Random::Seed(7);
    const std::vector<float> first = MixedDraws();
    Random::Seed(7);
    EXPECT_EQ(MixedDraws(), first);
    Random::Seed(8);
    EXPECT_NE(MixedDraws(), first);
}

TEST(Random, SequenceIsFixedForASeed) {
    // Worked out independently of this code; a seeded layout must not change between builds or compilers.
    Random::Seed(12345);
    for (const int want : {120, 102, 985, 874, 917})
        EXPECT_EQ(Random::Range(0, 1000), want);
    Random::Seed(12345);
    for (const float want : {2026044 / 16777215.0f, 1720486 / 16777215.0f, 16534738 / 16777215.0f}) {
        EXPECT_EQ(Random::Value(), want);
    }
}

TEST(Random, RangesKeepTheirBounds) {
    Random::Seed(1);
    std::set<int> ints, reversed;
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::Value();
        ASSERT_TRUE(v >= 0 && v <= 1) << v;
        const float f = Random::Range(0.1f, 0.7f);
        ASSERT_TRUE(f >= 0.1f && f <= 0.7f) << f;
        ints.insert(Random::Range(-2, 3));
        reversed.insert(Random::Range(5, 2));
        const int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    EXPECT_EQ(ints, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(reversed, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, PointsFillTheirShapes) {
    Random::Seed(3);
    Vec3 sumInside(0.0f), sumOn(0.0f);
    Vec2 sumCircle(0.0f);
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        const Vec3 p = Random::InsideUnitSphere();
        const Vec3 q = Random::OnUnitSphere();
        const Vec2 c = Random::InsideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f);
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-6f);
        ASSERT_LE(glm::length(c), 1.0f);
        sumInside += p;
        sumOn += q;
        sumCircle += c;
    }
    // Centred: every octant and quadrant is reached evenly.
    EXPECT_LT(glm::length(sumInside / float(n)), 0.05f);
    EXPECT_LT(glm::length(sumOn / float(n)), 0.05f);
    EXPECT_LT(glm::length(sumCircle / float(n)), 0.05f);
}

}  // namespace
}  // namespace engine
