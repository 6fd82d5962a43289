#include "engine/render/Mesh.h"

#include <stdexcept>
#include <string>

namespace engine {

void Mesh::MarkChanged() {
    ExpectCpuCopy("a change");
    ++version;
    CountShapeChange();
}

void Mesh::ReleaseCpuCopy() {
    // Swapping with empty vectors gives the memory back; clear() would keep the capacity.
    std::vector<Vec3>().swap(positions);
    std::vector<Vec3>().swap(normals);
    std::vector<Vec2>().swap(uv0);
    std::vector<Vec2>().swap(uv1);
    std::vector<Color>().swap(colors);
    std::vector<uint32_t>().swap(indices);
    released = true;
}

void Mesh::ExpectCpuCopy(std::string_view reader) const {
    if (!released) return;
    throw std::logic_error("mesh \"" + (name.empty() ? std::string("(unnamed)") : name) +
                           "\" lives on the GPU only, its CPU copy released after upload; " +
                           std::string(reader) + " cannot read it");
}

void Mesh::RecalculateBounds() {
    ExpectCpuCopy("recalculating bounds");
    CountShapeChange();
    if (positions.empty()) {
        bounds = {};
        return;
    }
    Vec3 lo = positions.front();
    Vec3 hi = lo;
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::RecalculateNormals() {
    ExpectCpuCopy("recalculating normals");
    const size_t count = positions.size();
    for (uint32_t i : indices) {
        if (i >= count) {
            throw std::out_of_range("mesh index " + std::to_string(i) + " past " + std::to_string(count) +
                                    " positions");
        }
    }
    normals.assign(count, Vec3(0.0f));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // Unnormalised, the cross product's length is twice the face area: larger faces weigh more.
        const Vec3 face = glm::cross(positions[c] - positions[a], positions[b] - positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vec3& n : normals) {
        const float length = glm::length(n);
        if (length > 0) n /= length;
    }
    MarkChanged();
}

}  // namespace engine
