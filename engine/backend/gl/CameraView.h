#pragma once
// What one camera sees while it draws: its matrices, where it stands, its layers and its frustum.
#include <cstdint>

#include "engine/backend/gl/Frustum.h"
#include "engine/core/Types.h"

namespace engine {

struct CameraView {
    Mat4 view{1};
    Mat4 projection{1};
    Mat4 viewProjection{1};
    Vec3 position{0};
    Vec2 logDepth{0};  // 1 / near and 1 / log2(far / near) for a logarithmic depth; zero for ordinary depth
    uint32_t cullingMask = ~0u;
    Frustum frustum{Mat4(1)};
    uint64_t serial = 0;  // changes with every camera drawn, so programs know when to take new built-ins

    bool SeesLayer(int layer) const { return (cullingMask >> layer) & 1u; }
};

}  // namespace engine
