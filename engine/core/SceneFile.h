#pragma once
// Scene files: parsed into a description (off the main thread), then instantiated as nodes and
// components (on the main thread, see SceneInstantiation).
//
// {"nodes": [{"id": "cam", "name": "Main Camera", "tag": "MainCamera", "layer": 0, "active": true,
//             "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//             "prefab": "models/x.prefab.json",
//             "components": [{"type": "Camera", "id": "camera", "enabled": true, "fields": {...}}],
//             "children": [...]}]}
//
// References are "#id" of a node or component in the same file; a node id given where a component is
// expected names that node's first component of the type. A node without an id is known by its name.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class Assets;
class Node;
class Preparation;
class Scene;
class World;
struct ComponentType;

struct ComponentDesc {
    const ComponentType* type = nullptr;
    std::string id;
    bool enabled = true;
    nlohmann::json fields;
    std::string pointer;  // of the component entry, for messages
    std::string file;
    std::shared_ptr<Preparation> preparation;  // the class's work ahead, once it is done
};

struct NodeDesc {
    std::string id;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDesc> components;
    std::vector<NodeDesc> children;
    std::string pointer;
    std::string file;
};

struct SceneDesc {
    std::string name;
    std::string file;
    std::vector<NodeDesc> roots;
};

// A scene or prefab file read in steps, so that a load without a thread of its own can spread it over
// frames: the first step parses the file, each later one loads one asset its fields name or does a step of
// a component's preparation. A fault in the file throws ContentError naming the file and the JSON pointer;
// a broken asset or a preparation that fails is left for the field or component that needs it to report.
class SceneFileParse {
  public:
    SceneFileParse(Assets& assets, std::string path);
    // Does the next step; true once the description is complete.
    bool Step();
    float Progress() const;
    SceneDesc& Desc() { return desc; }

  private:
    void StartPreparations(NodeDesc& node);

    Assets& assets;
    std::string path;
    bool parsed = false;
    SceneDesc desc;
    std::vector<std::string> candidates;
    size_t nextCandidate = 0;
    std::vector<ComponentDesc*> preparing;
    size_t nextPreparation = 0;
};

// Parses a scene or prefab file at once. `progress` (0..1) is reported while its assets are prepared.
SceneDesc ParseSceneFile(Assets& assets, const std::string& path,
                         const std::function<void(float)>& progress = {});

}  // namespace engine
