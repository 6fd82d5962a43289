#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/render/BuiltinMeshes.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// How a viewer at `eye` sees the triangle: positive when its corners run counter-clockwise on screen. The
// screen basis follows the engine's frame: looking along +z with +y up, +x is to the right.
float ScreenArea(Vec3 eye, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 forward = glm::normalize((a + b + c) / 3.0f - eye);
    const Vec3 hint = std::fabs(forward.y) > 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 right = glm::normalize(glm::cross(hint, forward));
    const Vec3 up = glm::cross(forward, right);
    auto screen = [&](Vec3 p) { return Vec2(glm::dot(p - eye, right), glm::dot(p - eye, up)); };
    const Vec2 sa = screen(a), sb = screen(b), sc = screen(c);
    return (sb.x - sa.x) * (sc.y - sa.y) - (sb.y - sa.y) * (sc.x - sa.x);
}

float UvArea(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST(Meshes, ScreenBasisMatchesTheEngineFrame) {
    // A camera at the origin looking along +z: right is +x, up is +y, so this triangle turns
    // counter-clockwise.
    EXPECT_GT(ScreenArea(Vec3(0.0f), {0, 0, 5}, {1, 0, 5}, {0, 1, 5}), 0);
}

struct Solid {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    float volume;  // 0: too coarse to compare
    Vec3 center, extents;
    std::function<Vec3(Vec3)> outward;  // the outside direction at a surface point
};

Vec3 AwayFromCentre(Vec3 p) {
    return p;
}

// Each closed mesh: every edge is shared by exactly two triangles running it in opposite directions, every
// triangle is front-facing and unmirrored seen from outside, normals point out, and the enclosed volume is
// right.
TEST(Meshes, ClosedSolidsFaceOutward) {
    auto torusOut = [](Vec3 p) { return p - glm::normalize(Vec3(p.x, 0, p.z)) * 0.5f; };
    const Solid solids[] = {
        {"Cube", MakeCube(), 1, {}, Vec3(0.5f), AwayFromCentre},
        {"Sphere", MakeSphere(48, 32), 4.0f / 3 * kPi * 0.125f, {}, Vec3(0.5f), AwayFromCentre},
        {"Cylinder", MakeCylinder(64), kPi * 0.25f, {}, Vec3(0.5f), AwayFromCentre},
        {"Cone", MakeCone(64), kPi * 0.25f / 3, {}, Vec3(0.5f), AwayFromCentre},
        {"Torus",
         MakeTorus(0.5f, 0.1f, 64, 24),
         2 * kPi * kPi * 0.5f * 0.01f,
         {},
         {0.6f, 0.1f, 0.6f},
         torusOut},
        // Raised to 3 segments and 2 rings: two three-sided pyramids on an equator through +z and ±120°.
        {"Coarsest sphere", MakeSphere(1, 0), 0, {0, 0, 0.125f}, {0.4330127f, 0.5f, 0.375f}, AwayFromCentre},
    };
    for (const Solid& s : solids) {
        SCOPED_TRACE(s.name);
        const Mesh& m = *s.mesh;
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uv0.size(), m.positions.size());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        int badNormals = 0, badUvs = 0;
        for (size_t i = 0; i < m.positions.size(); ++i) {
            badNormals += std::fabs(glm::length(m.normals[i]) - 1) > 1e-5f ||
                          glm::dot(m.normals[i], s.outward(m.positions[i])) <= 0;
            const Vec2 uv = m.uv0[i];
            badUvs += !(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1);
        }
        EXPECT_EQ(badNormals, 0) << "vertex normals not of unit length pointing out";
        EXPECT_EQ(badUvs, 0) << "uvs outside 0..1";

        std::map<std::tuple<float, float, float>, int> weld;
        auto id = [&](uint32_t i) {
            const Vec3 p = m.positions.at(i);
            return weld.emplace(std::tuple(p.x, p.y, p.z), int(weld.size())).first->second;
        };
        std::map<std::pair<int, int>, int> edges;
        float volume = 0;
        int backFacing = 0, mirrored = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
            const Vec3 a = m.positions.at(ia), b = m.positions.at(ib), c = m.positions.at(ic);
            const Vec3 centroid = (a + b + c) / 3.0f;
            backFacing += ScreenArea(centroid + s.outward(centroid) * 0.01f, a, b, c) <= 0;
            mirrored += UvArea(m.uv0[ia], m.uv0[ib], m.uv0[ic]) <= 0;
            ++edges[{id(ia), id(ib)}];
            ++edges[{id(ib), id(ic)}];
            ++edges[{id(ic), id(ia)}];
            volume += glm::dot(a, glm::cross(c, b)) / 6;  // signed tetrahedra from the origin
        }
        EXPECT_EQ(backFacing, 0) << "triangles seen from behind from outside";
        EXPECT_EQ(mirrored, 0) << "triangles whose texture reads mirrored from outside";
        int unmatched = 0;
        for (const auto& [edge, count] : edges) {
            unmatched += count != 1 || !edges.contains({edge.second, edge.first});
        }
        EXPECT_EQ(unmatched, 0) << "edges not shared by exactly two opposed triangles";
        if (s.volume > 0) {
            EXPECT_NEAR(volume, s.volume, s.volume * 0.02f);  // facets cut a little off the round shapes
        }
        EXPECT_NEAR(glm::length(m.bounds.center - s.center), 0, 1e-5f);
        EXPECT_NEAR(glm::length(m.bounds.extents - s.extents), 0, 1e-5f);
    }
}

TEST(Meshes, QuadAndPlane) {
    const auto quad = MakeQuad();
    ASSERT_EQ(quad->TriangleCount(), 2u);
    const Vec3 camera(0, 0, -2);  // behind the quad, looking along +z
    for (size_t t = 0; t < quad->indices.size(); t += 3) {
        const auto& p = quad->positions;
        EXPECT_GT(ScreenArea(camera, p[quad->indices[t]], p[quad->indices[t + 1]], p[quad->indices[t + 2]]),
                  0);
    }
    for (size_t i = 0; i < quad->positions.size(); ++i) {
        EXPECT_EQ(quad->normals[i], Vec3(0, 0, -1));
        // u grows to the camera's right (+x) and v upward.
        EXPECT_EQ(quad->uv0[i], Vec2(quad->positions[i].x + 0.5f, quad->positions[i].y + 0.5f));
    }
    EXPECT_EQ(quad->bounds.extents, Vec3(0.5f, 0.5f, 0));

    const auto plane = MakePlane(4);
    EXPECT_EQ(plane->positions.size(), 25u);
    EXPECT_EQ(plane->TriangleCount(), 32u);
    EXPECT_EQ(plane->bounds.extents, Vec3(5, 0, 5));
    for (const Vec3& n : plane->normals)
        EXPECT_EQ(n, Vec3(0, 1, 0));
    for (size_t t = 0; t < plane->indices.size(); t += 3) {
        const auto& p = plane->positions;
        EXPECT_GT(
            ScreenArea({0, 10, 0}, p[plane->indices[t]], p[plane->indices[t + 1]], p[plane->indices[t + 2]]),
            0);
    }
}

TEST(Meshes, RecalculateNormalsAndVersion) {
    auto cube = MakeCube();
    const auto builtNormals = cube->normals;
    const uint64_t before = cube->Version();
    cube->RecalculateNormals();
    EXPECT_GT(cube->Version(), before);
    ASSERT_EQ(cube->normals.size(), builtNormals.size());
    for (size_t i = 0; i < builtNormals.size(); ++i)
        EXPECT_NEAR(glm::length(cube->normals[i] - builtNormals[i]), 0, 1e-6f);

    // Shared vertices average the faces around them: the corner of three faces points along the diagonal.
    Mesh corner;
    corner.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    corner.indices = {0, 1, 2, 0, 3, 1, 0, 2, 3};  // three faces of a tetrahedron meeting at the origin
    for (size_t t = 0; t < corner.indices.size(); t += 3) {
        const auto& p = corner.positions;
        ASSERT_GT(ScreenArea({-1, -1, -1}, p[corner.indices[t]], p[corner.indices[t + 1]],
                             p[corner.indices[t + 2]]),
                  0);
    }
    corner.RecalculateNormals();
    EXPECT_NEAR(glm::length(corner.normals[0] - glm::normalize(Vec3(-1, -1, -1))), 0, 1e-6f);

    corner.indices.push_back(9);
    EXPECT_THROW(corner.RecalculateNormals(), std::out_of_range);

    corner.positions.clear();
    corner.RecalculateBounds();
    EXPECT_EQ(corner.bounds.extents, Vec3(0.0f));
}

TEST(Meshes, BuiltinMeshByName) {
    for (const char* name : {"Quad", "Cube", "Sphere", "Cylinder", "Cone", "Torus", "Plane"}) {
        const auto mesh = BuiltinMesh(name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_GT(mesh->TriangleCount(), 0u) << name;
        EXPECT_EQ(BuiltinMesh(name), mesh) << name << " is one shared instance";
    }
    EXPECT_EQ(BuiltinMesh("Teapot"), nullptr);
    EXPECT_EQ(BuiltinMesh("cube"), nullptr);
}

}  // namespace
}  // namespace engine
