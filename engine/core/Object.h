#pragma once
// The base of everything the world owns: nodes and components. An object carries a life token that
// references share, so a reference can tell that its target has been destroyed without owning it.
#include <cstdint>
#include <memory>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return instanceId; }
    bool IsAlive() const { return life->alive; }
    const std::shared_ptr<LifeToken>& Life() const { return life; }

  private:
    friend class World;
    void MarkDead() { life->alive = false; }

    uint64_t instanceId;
    std::shared_ptr<LifeToken> life;
};

}  // namespace engine
