#include "app/scale/LabelOutlines.h"

#include <algorithm>

namespace app {

namespace {

// The boxes are widened by far more than the rounding of the outline test can move an edge (outlines lie
// within a few units of the view's middle), so that boxes apart always mean outlines the test finds apart.
constexpr float kBoxMargin = 1e-3f;

// Whether some edge of `a` has all of `b` on its outer side.
bool SeparatedByAnEdgeOf(const LabelOutlines::Quad& a, const LabelOutlines::Quad& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        const engine::Vec2 edge = a[(i + 1) % a.size()] - a[i];
        const engine::Vec2 normal(edge.y, -edge.x);
        const float inner = glm::dot(a[(i + 2) % a.size()] - a[i], normal);
        bool allOutside = true;
        for (const engine::Vec2& p : b)
            allOutside = allOutside && glm::dot(p - a[i], normal) * inner < 0;
        if (allOutside) return true;
    }
    return false;
}

}  // namespace

bool LabelOutlines::Overlap(const Quad& a, const Quad& b) {
    return !SeparatedByAnEdgeOf(a, b) && !SeparatedByAnEdgeOf(b, a);
}

void LabelOutlines::Reserve(size_t count) {
    clearBoxes.reserve(count);
    clearOutlines.reserve(count);
}

void LabelOutlines::Restart() {
    clearBoxes.clear();
    clearOutlines.clear();
}

bool LabelOutlines::StaysClear(const Quad& outline) {
    const Box box = BoxAround(outline);
    for (size_t i = 0; i < clearBoxes.size(); ++i)
        if (Meet(box, clearBoxes[i]) && Overlap(outline, clearOutlines[i])) return false;
    clearBoxes.push_back(box);
    clearOutlines.push_back(outline);
    return true;
}

LabelOutlines::Box LabelOutlines::BoxAround(const Quad& outline) {
    Box box{outline[0], outline[0]};
    for (const engine::Vec2& corner : outline) {
        box.lo = glm::min(box.lo, corner);
        box.hi = glm::max(box.hi, corner);
    }
    return {box.lo - kBoxMargin, box.hi + kBoxMargin};
}

}  // namespace app
