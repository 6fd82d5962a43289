#pragma once
// Joins the static parts of a catalog model that share a material into one mesh, so that a model of a
// hundred spheres and sticks draws in as many calls as it has materials. A part is static when no node from
// the model's record down to it carries anything but its mesh and renderer: a subtree with an animator or
// any other component stays as authored. The joined mesh hangs below the record with its own renderer, so
// the scaler object's fade reaches it like any other part; the parts' nodes stay (anchors are found by
// name). Spheres that are small parts of their model are joined with fewer facets: they never cover enough
// of the view for the full sphere to show.
//
// The joined meshes are made once per model and shared by every record that shows it.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class Node;
class World;
}  // namespace engine

namespace app {

class ModelMerger {
  public:
    // `record` holds the model `model` just instantiated below it.
    void Merge(engine::World& world, engine::Node& record, const std::string& model);

  private:
    struct Part {
        engine::Node* node;
        engine::MeshRenderer* renderer;
    };
    struct Group {
        std::shared_ptr<engine::Material> material;
        int layer = 0;
        std::shared_ptr<engine::Mesh> mesh;
    };

    static void CollectStatic(engine::Node& node, std::vector<Part>& parts);
    static std::vector<Group> Build(const engine::Node& record, const std::vector<Part>& parts);
    static void Strip(engine::World& world, const std::vector<Part>& parts, const std::vector<Group>& groups);

    std::map<std::string, std::vector<Group>> joined;
};

}  // namespace app
