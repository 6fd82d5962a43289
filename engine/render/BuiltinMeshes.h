#pragma once
// The primitive meshes every scene can name. All carry normals and uv0 and wind their front faces
// counter-clockwise seen from outside; textures read unmirrored from outside (u to the right, v up).
// Counts below the smallest sensible ones (3 segments or sides, 2 rings, 1 division) are raised to them.
#include <memory>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

// 1×1 in the XY plane facing −z, toward a camera behind it looking along +z.
std::shared_ptr<Mesh> MakeQuad();
// Unit cube centred on the origin, each face mapped over the whole texture.
std::shared_ptr<Mesh> MakeCube();
// Radius 0.5, poles on the y axis, texture seam at +z.
std::shared_ptr<Mesh> MakeSphere(int segments = 24, int rings = 16);
// Radius 0.5, y from −0.5 to 0.5, capped.
std::shared_ptr<Mesh> MakeCylinder(int segments = 24);
// Base of radius 0.5 at y = −0.5, apex at y = 0.5, capped.
std::shared_ptr<Mesh> MakeCone(int segments = 24);
// A ring around the y axis.
std::shared_ptr<Mesh> MakeTorus(float majorRadius = 0.5f, float minorRadius = 0.1f, int segments = 48,
                                int sides = 12);
// 10×10 in the XZ plane facing +y.
std::shared_ptr<Mesh> MakePlane(int divisions = 10);

// One shared instance per name ("Quad", "Cube", "Sphere", "Cylinder", "Cone", "Torus", "Plane"), made with
// the default arguments; nullptr for any other name. Shared: copy before changing it.
std::shared_ptr<Mesh> BuiltinMesh(std::string_view name);

}  // namespace engine
