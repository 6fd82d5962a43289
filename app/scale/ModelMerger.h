#pragma once
// Joins the rigid parts of a catalog model that share a material into one mesh, so that a model of a hundred
// spheres and sticks draws in as many calls as it has materials. Lit materials that differ only in colour and
// highlight join too, each part's colour and highlight going into the joined mesh's vertices: an airliner of
// white, grey and black paint is one draw. Parts move together when they hang below the same mover — the
// record itself, or a node whose animator plays clips on it — with nothing between but meshes, renderers and
// the sound of a reaction (which move nothing). A node with any other component stops the joining for its
// subtree, which stays as authored. The joined mesh hangs below its mover with its own renderer, so an
// animation moves it as it moved the parts and the scaler object's fade reaches it like any other part.
// Spheres that are small parts of their model, and cylinders that are thin sticks of it, are joined with
// fewer facets: they never cover enough of the view for the full shape to show.
//
// The parts' nodes left with nothing to carry go, and so do the groups emptied by them: every frame walks a
// moved object's nodes, and most of a joined model's would be empty. A node stays that holds a component or a
// child, is inactive, has a tag, is referred to, or is an anchor the scaler object looks up by name.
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
        engine::Node* mover;  // the node the part moves with
    };
    struct Group {
        std::vector<std::shared_ptr<engine::Material>> sources;  // the parts' materials it joins
        std::shared_ptr<engine::Material> material;              // the one it draws with
        int layer = 0;
        std::vector<size_t> moverPath;  // child indices from the record down to the mover
        std::shared_ptr<engine::Mesh> mesh;
    };

    static void CollectRigid(engine::Node& node, engine::Node& mover, std::vector<Part>& parts);
    static bool SameGroup(const Part& a, const Part& b);
    static std::vector<std::shared_ptr<engine::Material>> SourcesOf(const std::vector<Part>& parts,
                                                                    const Part& first);
    static std::vector<size_t> PathFrom(const engine::Node& record, const engine::Node& node);
    static engine::Node& Follow(engine::Node& record, const std::vector<size_t>& path);
    static std::vector<Group> Build(const engine::Node& record, const std::vector<Part>& parts);
    static void Strip(engine::World& world, engine::Node& record, const std::vector<Part>& parts,
                      const std::vector<Group>& groups);
    static void DropIdleChildren(engine::World& world, engine::Node& node);
    static void DropIdle(engine::World& world, engine::Node& node);
    static bool Idle(const engine::Node& node);

    std::map<std::string, std::vector<Group>> joined;
};

}  // namespace app
