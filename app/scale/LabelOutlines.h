#pragma once
// Tells which of a frame's seen labels stay clear of each other. A label is its outline on the plane one unit
// ahead of the eye; offered nearest the viewed scale first, a label stays clear unless it overlaps one
// offered before it that stayed clear itself, so the first always does. Over a thousand labels can be shown
// at once, most of them far apart: each clear label's box is listed in the cells of a grid over the plane
// that it reaches into, a new outline's box is held only against the boxes listed in its own cells, and only
// where two boxes meet are the outlines themselves tested.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace app {

class LabelOutlines {
  public:
    using Quad = std::array<engine::Vec2, 4>;

    // The grid covers `extent` either way of the view's middle. Outlines beyond it are judged as rightly,
    // only more slowly; their corners must be numbers.
    explicit LabelOutlines(float extent);

    // Two convex outlines overlap unless an edge of one has all of the other on its outer side.
    static bool Overlap(const Quad& a, const Quad& b);

    // Makes room for `count` clear labels, so that a frame never allocates.
    void Reserve(size_t count);
    // Starts a frame: no label is clear yet.
    void Restart();
    // Whether `outline`, offered after every earlier one of the frame, stays clear.
    bool StaysClear(const Quad& outline);

  private:
    struct Box {
        engine::Vec2 lo, hi;
    };
    // The columns and rows of the cells a box reaches into, both ends included.
    struct Cells {
        int x0, y0, x1, y1;
        int Count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    };
    // One clear label listed in one cell, with the next one listed there.
    struct Entry {
        uint32_t clear;
        int32_t next;
    };

    static Box BoxAround(const Quad& outline);
    static bool Meet(const Box& a, const Box& b) {
        return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y;
    }
    int CellAlong(float coordinate) const;
    Cells CellsOf(const Box& box) const;
    bool OverlapsAListedOne(const Quad& outline, const Box& box, const Cells& cells) const;
    bool OverlapsAWideOne(const Quad& outline, const Box& box) const;
    void List(const Quad& outline, const Box& box, const Cells& cells);

    float extent;
    std::vector<Box> clearBoxes;
    std::vector<Quad> clearOutlines;    // beside their boxes
    std::vector<int32_t> latestInCell;  // per cell, its latest entry; -1 for none
    std::vector<Entry> entries;
    // Clear labels whose boxes reach into more cells than are worth listing each in: every outline is held
    // against these.
    std::vector<uint32_t> wide;
};

}  // namespace app
