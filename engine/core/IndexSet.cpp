#include "engine/core/IndexSet.h"

namespace engine {

void IndexSet::Reserve(size_t count) {
    members.reserve(count);
    if (places.size() < count) places.resize(count, -1);
}

void IndexSet::Insert(uint32_t index) {
    if (Contains(index)) return;
    if (index >= places.size()) places.resize(index + 1, -1);
    places[index] = static_cast<int32_t>(members.size());
    members.push_back(index);
}

void IndexSet::Erase(uint32_t index) {
    if (!Contains(index)) return;
    const int32_t place = places[index];
    const uint32_t last = members.back();
    members[static_cast<size_t>(place)] = last;
    places[last] = place;
    members.pop_back();
    places[index] = -1;
}

}  // namespace engine
