#pragma once
// Walks a list a little per frame, going on from where the last frame stopped, until one whole lap within a
// single call finds every item done; then it rests until the list grows or shrinks. What the walk makes ahead
// (GPU copies, label layouts) thus costs a bounded slice of each frame and nothing once all is made.
#include <chrono>
#include <cstddef>
#include <vector>

namespace engine {

class PreparationLap {
  public:
    using Clock = std::chrono::steady_clock;

    // `prepare(item)` answers whether it finished the item; one that ran out of time is taken up first at
    // the next call. The walk stops once `deadline` has passed. Answers whether this call finished the lap.
    template <class T, class Prepare>
    bool Walk(const std::vector<T*>& items, Clock::time_point deadline, Prepare&& prepare) {
        if (Resting(items.size())) return false;
        settled = false;
        // Only a whole lap within one call vouches for every item listed now; one cut short goes on from the
        // same place the next frame.
        for (size_t visited = 0; visited < items.size(); ++visited) {
            if (next >= items.size()) next = 0;
            if (!prepare(*items[next])) return false;
            ++next;
            if (Clock::now() > deadline) return false;
        }
        settled = true;
        settledCount = items.size();
        return true;
    }

    // What was done may be out of date: the next call walks a whole lap again.
    void Restart() { settled = false; }

    bool Resting(size_t count) const { return settled && settledCount == count; }

  private:
    size_t next = 0;
    size_t settledCount = 0;
    bool settled = false;
};

}  // namespace engine
