#pragma once
// A loaded scene: its name, its place in the build order and its root nodes.
#include <string>
#include <vector>

namespace engine {

class Node;

class Scene {
  public:
    Scene(std::string name_, int buildIndex_) : name(std::move(name_)), buildIndex(buildIndex_) {}

    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }
    const std::vector<Node*>& Roots() const { return roots; }
    // False while a load still makes the scene's nodes over frames.
    bool Complete() const { return complete; }
    void SetComplete(bool value) { complete = value; }

  private:
    friend class World;
    friend class Node;
    std::string name;
    int buildIndex;
    std::vector<Node*> roots;
    bool complete = true;
};

}  // namespace engine
