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
    // Read from the object itself: the renderer asks it of every listed mesh holder each frame, and the
    // token lives in a cache line of its own.
    bool IsAlive() const { return alive; }
    const std::shared_ptr<LifeToken>& Life() const { return life; }

  private:
    friend class World;
    void MarkDead() {
        alive = false;
        life->alive = false;
    }

    uint64_t instanceId;
    std::shared_ptr<LifeToken> life;
    bool alive = true;  // as the token's, which references share
};

}  // namespace engine
