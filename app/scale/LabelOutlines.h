#pragma once
// Tells which of a frame's seen labels stay clear of each other. A label is its outline on the plane one unit
// ahead of the eye; offered nearest the viewed scale first, a label stays clear unless it overlaps one
// offered before it that stayed clear itself, so the first always does. Over a thousand labels can be shown
// at once, most of them far apart: each outline's box is first held against the boxes of the clear ones,
// kept side by side in a compact array, and only where two boxes meet are the outlines themselves tested.
#include <array>
#include <vector>

#include "engine/core/Types.h"

namespace app {

class LabelOutlines {
  public:
    using Quad = std::array<engine::Vec2, 4>;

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
    static Box BoxAround(const Quad& outline);
    static bool Meet(const Box& a, const Box& b) {
        return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y;
    }

    std::vector<Box> clearBoxes;
    std::vector<Quad> clearOutlines;  // beside their boxes
};

}  // namespace app
