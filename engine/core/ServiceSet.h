#pragma once
// The services a world carries beside its nodes, at most one of each type: the subsystems built on the
// core (input, audio, rendering lists...) add theirs, and component code finds them by type. Each type gets
// its slot once, on its first use anywhere in the program, so a lookup is an index into a short array:
// per-frame code may call Get freely.
#include <cstddef>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class ServiceSet {
  public:
    ServiceSet() = default;
    ~ServiceSet() { Clear(); }
    ServiceSet(const ServiceSet&) = delete;
    ServiceSet& operator=(const ServiceSet&) = delete;

    // Constructs the service in place; a second service of the same type is a programming error.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        const size_t slot = SlotOf<T>();
        if (Find<T>()) ThrowDuplicate(typeid(T));
        Owned holder(new T(std::forward<Args>(args)...), [](void* p) { delete static_cast<T*>(p); });
        T& service = *static_cast<T*>(holder.get());
        if (slots.size() <= slot) slots.resize(slot + 1, nullptr);
        owned.push_back(std::move(holder));
        slots[slot] = &service;
        return service;
    }

    template <class T>
    T* Find() const {
        const size_t slot = SlotOf<T>();
        return slot < slots.size() ? static_cast<T*>(slots[slot]) : nullptr;
    }

    // Throws std::logic_error naming the type when the world holds no such service.
    template <class T>
    T& Get() const {
        T* service = Find<T>();
        if (!service) ThrowMissing(typeid(T));
        return *service;
    }

    // Destroys the services, the last added first, so that a service may use the ones added before it.
    void Clear();

  private:
    using Owned = std::unique_ptr<void, void (*)(void*)>;

    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }
    static size_t NextSlot();
    [[noreturn]] static void ThrowMissing(const std::type_info& type);
    [[noreturn]] static void ThrowDuplicate(const std::type_info& type);

    std::vector<void*> slots;  // by type slot; null where this world holds no such service
    std::vector<Owned> owned;  // in the order the services were added
};

}  // namespace engine
