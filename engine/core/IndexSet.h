#pragma once
// A set of places in some array, walked every frame while it changes only now and then: the members lie in
// no order and each knows where it lies, so that a place joins or leaves in constant time (the last member
// fills the gap one leaves). Reserved for every place of its array, it never allocates afterwards.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class IndexSet {
  public:
    // Makes room for every place below `count`.
    void Reserve(size_t count);
    void Insert(uint32_t index);
    void Erase(uint32_t index);
    bool Contains(uint32_t index) const { return index < places.size() && places[index] >= 0; }
    // The members, in no order.
    const std::vector<uint32_t>& Members() const { return members; }

  private:
    std::vector<uint32_t> members;
    std::vector<int32_t> places;  // per index: where it lies among the members, -1 outside
};

}  // namespace engine
