#pragma once
// An axis-aligned box given by its centre and half-size.
#include <cmath>

#include "engine/core/Types.h"

namespace engine {

struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  // half the size along each axis

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    bool operator==(const Bounds&) const = default;

    // The box around this one carried by `m`, an affine matrix: each world axis gathers |m| times the
    // extents.
    Bounds Transformed(const Mat4& m) const {
        Vec3 e(0);
        for (int axis = 0; axis < 3; ++axis)
            e[axis] = std::abs(m[0][axis]) * extents.x + std::abs(m[1][axis]) * extents.y +
                      std::abs(m[2][axis]) * extents.z;
        return Bounds{Vec3(m * Vec4(center, 1)), e};
    }
};

}  // namespace engine
