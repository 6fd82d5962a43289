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

  private:
    friend class World;
    friend class Node;
    std::string name;
    int buildIndex;
    std::vector<Node*> roots;
};

}  // namespace engine
