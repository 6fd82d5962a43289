#include "engine/core/ServiceSet.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "engine/core/ComponentType.h"

namespace engine {

void ServiceSet::Clear() {
    while (!owned.empty()) {
        void* service = owned.back().get();
        for (void*& slot : slots)
            if (slot == service) slot = nullptr;
        owned.pop_back();
    }
}

size_t ServiceSet::NextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void ServiceSet::ThrowMissing(const std::type_info& type) {
    throw std::logic_error("the world holds no " + ReadableTypeName(type) + " service");
}

void ServiceSet::ThrowDuplicate(const std::type_info& type) {
    throw std::logic_error("the world already holds a " + ReadableTypeName(type) + " service");
}

}  // namespace engine
