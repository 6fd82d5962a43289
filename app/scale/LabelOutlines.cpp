#include "app/scale/LabelOutlines.h"

#include <algorithm>

namespace app {

namespace {

// The boxes are widened by far more than the rounding of the outline test can move an edge (outlines lie
// within a few units of the view's middle), so that boxes apart always mean outlines the test finds apart.
constexpr float kBoxMargin = 1e-3f;
// Cells of about a short label's size where the labels crowd, along the horizon.
constexpr int kGridSide = 48;
constexpr int kMostCellsListed = 12;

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

LabelOutlines::LabelOutlines(float extent_) : extent(extent_), latestInCell(kGridSide * kGridSide, -1) {}

bool LabelOutlines::Overlap(const Quad& a, const Quad& b) {
    return !SeparatedByAnEdgeOf(a, b) && !SeparatedByAnEdgeOf(b, a);
}

void LabelOutlines::Reserve(size_t count) {
    clearBoxes.reserve(count);
    clearOutlines.reserve(count);
    entries.reserve(count * kMostCellsListed);
    wide.reserve(count);
}

void LabelOutlines::Restart() {
    clearBoxes.clear();
    clearOutlines.clear();
    std::fill(latestInCell.begin(), latestInCell.end(), -1);
    entries.clear();
    wide.clear();
}

bool LabelOutlines::StaysClear(const Quad& outline) {
    const Box box = BoxAround(outline);
    const Cells cells = CellsOf(box);
    if (OverlapsAListedOne(outline, box, cells) || OverlapsAWideOne(outline, box)) return false;
    List(outline, box, cells);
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

// Coordinates beyond the grid fall into its outermost cells.
int LabelOutlines::CellAlong(float coordinate) const {
    const float cell = (coordinate + extent) * (kGridSide / (2 * extent));
    return static_cast<int>(std::clamp(cell, 0.0f, kGridSide - 1.0f));
}

LabelOutlines::Cells LabelOutlines::CellsOf(const Box& box) const {
    return {CellAlong(box.lo.x), CellAlong(box.lo.y), CellAlong(box.hi.x), CellAlong(box.hi.y)};
}

// Two boxes that meet share every cell that the part where they meet reaches into: each pair is tested only
// in the cell of that part's lower corner.
bool LabelOutlines::OverlapsAListedOne(const Quad& outline, const Box& box, const Cells& cells) const {
    for (int y = cells.y0; y <= cells.y1; ++y) {
        for (int x = cells.x0; x <= cells.x1; ++x) {
            for (int32_t e = latestInCell[static_cast<size_t>(y * kGridSide + x)]; e >= 0;
                 e = entries[static_cast<size_t>(e)].next) {
                const uint32_t clear = entries[static_cast<size_t>(e)].clear;
                const Box& other = clearBoxes[clear];
                if (!Meet(box, other) || CellAlong(std::max(box.lo.x, other.lo.x)) != x ||
                    CellAlong(std::max(box.lo.y, other.lo.y)) != y)
                    continue;
                if (Overlap(outline, clearOutlines[clear])) return true;
            }
        }
    }
    return false;
}

bool LabelOutlines::OverlapsAWideOne(const Quad& outline, const Box& box) const {
    for (uint32_t clear : wide)
        if (Meet(box, clearBoxes[clear]) && Overlap(outline, clearOutlines[clear])) return true;
    return false;
}

void LabelOutlines::List(const Quad& outline, const Box& box, const Cells& cells) {
    const auto clear = static_cast<uint32_t>(clearBoxes.size());
    clearBoxes.push_back(box);
    clearOutlines.push_back(outline);
    if (cells.Count() > kMostCellsListed) {
        wide.push_back(clear);
        return;
    }
    for (int y = cells.y0; y <= cells.y1; ++y) {
        for (int x = cells.x0; x <= cells.x1; ++x) {
            int32_t& latest = latestInCell[static_cast<size_t>(y * kGridSide + x)];
            entries.push_back({clear, latest});
            latest = static_cast<int32_t>(entries.size() - 1);
        }
    }
}

}  // namespace app
