#pragma once
// A reference read every frame by thousands of holders. A plain Ref reads its target's life token, which
// lives on a cache line of its own, at every use; this one keeps the target's address once it has found the
// target alive, and reads the token again only after some object, anywhere, has been destroyed since. Objects
// are freed only after they are marked dead, so a kept address is never one of a freed object. Reading one
// may write it: not for a reference two threads read at once.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/core/Ref.h"

namespace engine {

// Grows whenever a world marks one of its objects dead.
extern std::atomic<uint64_t> objectDeaths;

template <class T>
class CachedRef {
  public:
    CachedRef() = default;
    CachedRef(std::nullptr_t) {}
    CachedRef(T* target) : ref(target) {}
    CachedRef& operator=(T* target) {
        ref = target;
        checkedAt = kNeverChecked;
        return *this;
    }

    T* Get() const {
        const uint64_t deaths = objectDeaths.load(std::memory_order_relaxed);
        if (deaths != checkedAt) {
            kept = ref.Get();
            checkedAt = deaths;
        }
        return kept;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator T*() const { return Get(); }

  private:
    static constexpr uint64_t kNeverChecked = ~uint64_t{0};

    Ref<T> ref;
    mutable T* kept = nullptr;
    mutable uint64_t checkedAt = kNeverChecked;
};

}  // namespace engine
