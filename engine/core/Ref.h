#pragma once
// A non-owning reference to a node or component that reads as empty once the target is destroyed.
#include <memory>

#include "engine/core/Object.h"

namespace engine {

class RefBase {
  public:
    RefBase() = default;
    explicit RefBase(Object* target) { Reset(target); }

    Object* GetObject() const { return life && life->alive ? target : nullptr; }
    void Reset(Object* newTarget = nullptr) {
        target = newTarget;
        life = newTarget ? newTarget->Life() : nullptr;
    }
    explicit operator bool() const { return GetObject() != nullptr; }

  private:
    Object* target = nullptr;
    std::shared_ptr<const LifeToken> life;
};

template <class T>
class Ref : public RefBase {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}

    T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator T*() const { return Get(); }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
};

}  // namespace engine
