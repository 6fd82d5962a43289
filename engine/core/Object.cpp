#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId(nextInstanceId++), life(std::make_shared<LifeToken>()) {}

Object::~Object() {
    alive = false;
    life->alive = false;
}

}  // namespace engine
