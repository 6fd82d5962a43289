#include "engine/render/BuiltinMeshes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr float kTau = 6.28318530718f;
constexpr Vec3 kUp{0, 1, 0};

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct ScreenAxes {
    Vec3 right, up;
};

// Right and up as seen by a viewer outside a surface facing `normal`, looking back at it.
ScreenAxes ViewBasis(Vec3 normal) {
    const Vec3 forward = -normal;
    const Vec3 hint = std::fabs(normal.y) > 0.5f ? Vec3(0, 0, 1) : kUp;
    const Vec3 right = glm::normalize(glm::cross(hint, forward));
    return {right, glm::cross(forward, right)};
}

// Cosine and sine of fraction f of a turn, the same at f = 0 and f = 1 so that seams close without a crack.
Vec2 Turn(float f) {
    const float angle = (f - std::floor(f)) * kTau;
    return {std::cos(angle), std::sin(angle)};
}

// The horizontal direction at fraction u of a turn: +z at u = 0, −z at u = 0.5, and turning so that u
// increases to the right seen from outside.
Vec3 Around(float u) {
    const Vec2 t = Turn(u);
    return {-t.y, 0, t.x};
}

// A (columns + 1) × (rows + 1) vertex grid from vertexAt(u, v), u and v in 0..1, joined by quads. vertexAt
// must lay u to the right and v upwards seen from outside, which makes the triangles front-facing. Triangles
// with two corners at one point (at a pole or an apex) are left out.
template <typename VertexAt>
void AddGrid(Mesh& mesh, int columns, int rows, VertexAt vertexAt) {
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const Vertex v = vertexAt(float(c) / float(columns), float(r) / float(rows));
            mesh.positions.push_back(v.position);
            mesh.normals.push_back(v.normal);
            mesh.uv0.push_back(v.uv);
        }
    }
    auto at = [&](int c, int r) { return first + uint32_t(r * (columns + 1) + c); };
    auto addTriangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = mesh.positions;
        if (p[a] == p[b] || p[b] == p[c] || p[c] == p[a]) return;
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            addTriangle(at(c, r), at(c + 1, r), at(c + 1, r + 1));
            addTriangle(at(c, r), at(c + 1, r + 1), at(c, r + 1));
        }
    }
}

// A flat size × size square centred on `center`, facing `normal`, mapped over the whole texture.
void AddPanel(Mesh& mesh, Vec3 center, Vec3 normal, float size, int divisions) {
    const ScreenAxes axes = ViewBasis(normal);
    AddGrid(mesh, divisions, divisions, [&](float u, float v) {
        return Vertex{center + (axes.right * (u - 0.5f) + axes.up * (v - 0.5f)) * size, normal, {u, v}};
    });
}

// A disc of radius 0.5 at height y facing straight up (facingUp) or down, mapped like a panel.
void AddCap(Mesh& mesh, float y, bool facingUp, int segments) {
    const Vec3 normal = facingUp ? kUp : -kUp;
    const ScreenAxes axes = ViewBasis(normal);
    // Seen from above the rim turns counter-clockwise with u, from below clockwise; the ring of vertices runs
    // from the rim inward on the top and outward on the bottom to keep both caps front-facing.
    AddGrid(mesh, segments, 1, [&](float u, float v) {
        const Vec3 flat = Around(u) * (0.5f * (facingUp ? 1 - v : v));
        return Vertex{flat + Vec3(0, y, 0),
                      normal,
                      {0.5f + glm::dot(flat, axes.right), 0.5f + glm::dot(flat, axes.up)}};
    });
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh) {
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> MakeQuad() {
    auto mesh = std::make_shared<Mesh>();
    AddPanel(*mesh, Vec3(0.0f), {0, 0, -1}, 1, 1);
    return Finish(mesh);
}

std::shared_ptr<Mesh> MakeCube() {
    auto mesh = std::make_shared<Mesh>();
    for (const Vec3 normal :
         {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        AddPanel(*mesh, normal * 0.5f, normal, 1, 1);
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> MakeSphere(int segments, int rings) {
    auto mesh = std::make_shared<Mesh>();
    AddGrid(*mesh, std::max(segments, 3), std::max(rings, 2), [](float u, float v) {
        // The poles are placed exactly so their triangles can be recognised as degenerate.
        const float latitude = (v - 0.5f) * (kTau / 2);
        const Vec3 direction = v == 0 || v == 1 ? Vec3(0, v == 1 ? 1 : -1, 0)
                                                : Around(u) * std::cos(latitude) + kUp * std::sin(latitude);
        return Vertex{direction * 0.5f, direction, {u, v}};
    });
    return Finish(mesh);
}

std::shared_ptr<Mesh> MakeCylinder(int segments) {
    segments = std::max(segments, 3);
    auto mesh = std::make_shared<Mesh>();
    AddGrid(*mesh, segments, 1, [](float u, float v) {
        const Vec3 out = Around(u);
        return Vertex{out * 0.5f + Vec3(0, v - 0.5f, 0), out, {u, v}};
    });
    AddCap(*mesh, 0.5f, true, segments);
    AddCap(*mesh, -0.5f, false, segments);
    return Finish(mesh);
}

std::shared_ptr<Mesh> MakeCone(int segments) {
    segments = std::max(segments, 3);
    auto mesh = std::make_shared<Mesh>();
    AddGrid(*mesh, segments, 1, [](float u, float v) {
        const Vec3 out = Around(u);
        // The slant rises 1 over a radius of 0.5, so the side's normal leans up by half its outward part.
        return Vertex{
            out * (0.5f * (1 - v)) + Vec3(0, v - 0.5f, 0), glm::normalize(out + kUp * 0.5f), {u, v}};
    });
    AddCap(*mesh, -0.5f, false, segments);
    return Finish(mesh);
}

std::shared_ptr<Mesh> MakeTorus(float majorRadius, float minorRadius, int segments, int sides) {
    auto mesh = std::make_shared<Mesh>();
    AddGrid(*mesh, std::max(segments, 3), std::max(sides, 3), [&](float u, float v) {
        // v turns around the tube from the outer equator up over the top, toward the viewer's up.
        const Vec3 out = Around(u);
        const Vec2 tube = Turn(v);
        const Vec3 normal = out * tube.x + kUp * tube.y;
        return Vertex{out * majorRadius + normal * minorRadius, normal, {u, v}};
    });
    return Finish(mesh);
}

std::shared_ptr<Mesh> MakePlane(int divisions) {
    auto mesh = std::make_shared<Mesh>();
    AddPanel(*mesh, Vec3(0.0f), kUp, 10, std::max(divisions, 1));
    return Finish(mesh);
}

std::shared_ptr<Mesh> BuiltinMesh(std::string_view name) {
    static const std::pair<std::string_view, std::shared_ptr<Mesh>> meshes[] = {
        {"Quad", MakeQuad()}, {"Cube", MakeCube()},   {"Sphere", MakeSphere()}, {"Cylinder", MakeCylinder()},
        {"Cone", MakeCone()}, {"Torus", MakeTorus()}, {"Plane", MakePlane()},
    };
    for (const auto& [meshName, mesh] : meshes) {
        if (meshName == name) return mesh;
    }
    return nullptr;
}

}  // namespace engine
