#pragma once
// Asking the cache ahead for objects a loop will reach soon, so that a walk over thousands of them scattered
// on the heap need not wait for each in turn.
#include <cstddef>

#include "engine/core/SlabPool.h"

namespace engine {

// Every cache line `object` lies on.
template <class T>
void PrefetchWhole(const T& object) {
    const char* bytes = reinterpret_cast<const char*>(&object);
    for (size_t offset = 0; offset < sizeof(T); offset += kCacheLine)
        __builtin_prefetch(bytes + offset);
}

}  // namespace engine
