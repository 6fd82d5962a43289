#pragma once
// A scene description made into nodes and components on the main thread. The nodes, the components and
// their fields are made at once; the creation hooks then run in creation order, a step at a time, so that
// a scene with much to make (a component whose creation continues over steps, see
// Component::ContinueCreation) can spread it over frames. No component of the scene is enabled before the
// last step, and a fault leaves nothing of the scene behind.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneFile.h"

namespace engine {

class Component;

class SceneInstantiation {
  public:
    // Makes the nodes as roots of the active scene (or below `parent`) and fills their fields. Throws
    // ContentError for a bad field; nothing of the scene remains then.
    SceneInstantiation(World& world, const SceneDesc& desc, Node* parent = nullptr);
    SceneInstantiation(const SceneInstantiation&) = delete;
    SceneInstantiation& operator=(const SceneInstantiation&) = delete;

    // Does the next creation step; true once every component is created and the scene enabled. A fault
    // destroys the scene's nodes and is thrown on.
    bool Step();
    bool Done() const { return done; }
    const std::vector<Node*>& Roots() const { return roots; }

  private:
    void DestroyRoots();

    World& world;
    std::vector<Node*> roots;
    std::vector<Ref<Component>> creating;
    std::vector<Ref<Component>> held;  // made by the creation hooks, enabled with the scene
    size_t next = 0;
    bool done = false;
};

// Makes the whole scene at once: every creation step before it returns.
std::vector<Node*> InstantiateScene(World& world, const SceneDesc& desc, Node* parent = nullptr);

}  // namespace engine
