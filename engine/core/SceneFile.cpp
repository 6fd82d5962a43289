#include "engine/core/SceneFile.h"

#include <cmath>
#include <set>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/ComponentType.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/NearestName.h"
#include "engine/core/Preparation.h"
#include "engine/core/World.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr int kMaxPrefabDepth = 8;
// Far beyond any authored scene; a file (or a prefab used over and over) past it is a fault, not a scene.
constexpr size_t kMaxNodes = 1'000'000;

// The keys the parser below reads, so that a misspelt one can be named with the key it was meant to be.
constexpr std::string_view kSceneKeys[] = {"nodes"};
constexpr std::string_view kNodeKeys[] = {"id",       "name",  "tag",        "layer",    "active", "position",
                                          "rotation", "scale", "components", "children", "prefab"};
constexpr std::string_view kComponentKeys[] = {"type", "id", "enabled", "fields"};

class Parser {
  public:
    Parser(Assets& assets_, std::string file_, int depth_, size_t& nodeCount_)
        : assets(assets_), file(std::move(file_)), depth(depth_), nodeCount(nodeCount_) {}

    SceneDesc Parse(const json& doc) {
        SceneDesc desc;
        desc.file = file;
        if (!doc.is_object()) Fail("", "a scene file holds an object with a list \"nodes\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "nodes") Fail(JoinPointer("", it.key()), UnknownKeyMessage(it.key(), kSceneKeys));
        auto nodes = doc.find("nodes");
        if (nodes == doc.end() || !nodes->is_array()) Fail("/nodes", "a scene file holds a list \"nodes\"");
        for (size_t i = 0; i < nodes->size(); ++i)
            desc.roots.push_back(ParseNode((*nodes)[i], "/nodes/" + std::to_string(i)));
        return desc;
    }

  private:
    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const {
        throw ContentError(file, pointer, message);
    }

    Vec3 ReadVec3(const json& j, const std::string& pointer) const {
        if (!j.is_array() || j.size() != 3)
            Fail(pointer, "expected a list of 3 numbers, got " + QuoteJson(j));
        Vec3 v;
        for (int i = 0; i < 3; ++i) {
            if (!j[i].is_number())
                Fail(pointer + "/" + std::to_string(i), "expected a number, got " + QuoteJson(j[i]));
            v[i] = j[i].get<float>();
            if (!std::isfinite(v[i]))
                Fail(pointer + "/" + std::to_string(i),
                     "a number beyond the range of a float: " + QuoteJson(j[i]));
        }
        return v;
    }

    std::string ReadString(const json& j, const std::string& pointer) const {
        if (!j.is_string()) Fail(pointer, "expected text, got " + QuoteJson(j));
        return j.get<std::string>();
    }

    NodeDesc ParseNode(const json& j, const std::string& pointer) {
        if (!j.is_object()) Fail(pointer, "expected a node object, got " + QuoteJson(j));
        if (++nodeCount > kMaxNodes) Fail(pointer, "the scene holds more than a million nodes");
        NodeDesc node;
        if (auto prefab = j.find("prefab"); prefab != j.end())
            node = LoadPrefab(ReadString(*prefab, JoinPointer(pointer, "prefab")),
                              JoinPointer(pointer, "prefab"));
        node.file = file;
        node.pointer = pointer;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const std::string at = JoinPointer(pointer, key);
            const json& v = it.value();
            if (key == "id") {
                node.id = ReadString(v, at);
            } else if (key == "name") {
                node.name = ReadString(v, at);
            } else if (key == "tag") {
                node.tag = ReadString(v, at);
            } else if (key == "layer") {
                if (!v.is_number_unsigned() || v.get<uint64_t>() > 31)
                    Fail(at, "a layer is an integer in 0..31");
                node.layer = v.get<int>();
            } else if (key == "active") {
                if (!v.is_boolean()) Fail(at, "expected true or false");
                node.active = v.get<bool>();
            } else if (key == "position") {
                node.position = ReadVec3(v, at);
            } else if (key == "rotation") {
                node.rotation = ReadVec3(v, at);
            } else if (key == "scale") {
                node.scale = ReadVec3(v, at);
            } else if (key == "components") {
                if (!v.is_array()) Fail(at, "expected a list of components");
                for (size_t i = 0; i < v.size(); ++i)
                    node.components.push_back(ParseComponent(v[i], at + "/" + std::to_string(i)));
            } else if (key == "children") {
                if (!v.is_array()) Fail(at, "expected a list of nodes");
                for (size_t i = 0; i < v.size(); ++i)
                    node.children.push_back(ParseNode(v[i], at + "/" + std::to_string(i)));
            } else if (key != "prefab") {
                Fail(at, UnknownKeyMessage(key, kNodeKeys));
            }
        }
        return node;
    }

    ComponentDesc ParseComponent(const json& j, const std::string& pointer) {
        if (!j.is_object()) Fail(pointer, "expected a component object, got " + QuoteJson(j));
        ComponentDesc c;
        c.file = file;
        c.pointer = pointer;
        c.fields = json::object();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const std::string at = JoinPointer(pointer, key);
            if (key == "type") {
                const std::string name = ReadString(it.value(), at);
                c.type = ComponentRegistry::Find(name);
                if (!c.type) Fail(at, "unknown component type \"" + QuoteText(name) + "\"");
            } else if (key == "id") {
                c.id = ReadString(it.value(), at);
            } else if (key == "enabled") {
                if (!it.value().is_boolean()) Fail(at, "expected true or false");
                c.enabled = it.value().get<bool>();
            } else if (key == "fields") {
                if (!it.value().is_object()) Fail(at, "expected an object of fields");
                c.fields = it.value();
            } else {
                Fail(at, UnknownKeyMessage(key, kComponentKeys));
            }
        }
        if (!c.type) Fail(pointer, "a component needs a \"type\"");
        return c;
    }

    NodeDesc LoadPrefab(const std::string& path, const std::string& pointer) {
        if (depth >= kMaxPrefabDepth)
            Fail(pointer, "prefabs nest too deeply (a prefab that contains itself?)");
        SceneDesc prefab;
        try {
            prefab = Parser(assets, path, depth + 1, nodeCount).Parse(ReadContentJson(assets, path));
        } catch (const ContentError& e) {
            if (e.File() == path && e.Pointer().empty()) Fail(pointer, std::string("prefab ") + e.what());
            throw;
        }
        if (prefab.roots.size() != 1)
            Fail(pointer, "prefab \"" + path + "\" must hold exactly one root node");
        return std::move(prefab.roots.front());
    }

    Assets& assets;
    std::string file;
    int depth;
    size_t& nodeCount;
};

void RefuseDuplicateId(const std::string& id, const std::string& file, const std::string& pointer,
                       std::set<std::string>& ids) {
    if (!id.empty() && !ids.insert(id).second)
        throw ContentError(file, pointer + "/id", "duplicate id \"" + QuoteText(id) + "\"");
}

// Found before anything is built, so that no half-built scene is left behind.
void RefuseDuplicateIds(const NodeDesc& node, std::set<std::string>& ids) {
    RefuseDuplicateId(node.id, node.file, node.pointer, ids);
    for (const auto& c : node.components)
        RefuseDuplicateId(c.id, c.file, c.pointer, ids);
    for (const auto& child : node.children)
        RefuseDuplicateIds(child, ids);
}

void CollectStrings(const json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        out.insert(j.get<std::string>());
    } else if (j.is_array() || j.is_object()) {
        for (const auto& v : j)
            CollectStrings(v, out);
    }
}

void CollectAssetCandidates(const NodeDesc& node, std::set<std::string>& out) {
    for (const auto& c : node.components)
        CollectStrings(c.fields, out);
    for (const auto& child : node.children)
        CollectAssetCandidates(child, out);
}

}  // namespace

SceneFileParse::SceneFileParse(Assets& assets_, std::string path_)
    : assets(assets_), path(std::move(path_)) {}

bool SceneFileParse::Step() {
    if (!parsed) {
        size_t nodeCount = 0;
        desc = Parser(assets, path, 0, nodeCount).Parse(ReadContentJson(assets, path));
        std::set<std::string> ids;
        for (const auto& root : desc.roots)
            RefuseDuplicateIds(root, ids);
        std::set<std::string> names;
        for (const auto& root : desc.roots)
            CollectAssetCandidates(root, names);
        candidates.assign(names.begin(), names.end());
        for (auto& root : desc.roots)
            StartPreparations(root);
        parsed = true;
    } else if (nextCandidate < candidates.size()) {
        try {
            assets.Preload(candidates[nextCandidate]);
        } catch (const std::exception&) {
        }
        ++nextCandidate;
    } else if (nextPreparation < preparing.size()) {
        ComponentDesc& component = *preparing[nextPreparation];
        try {
            if (component.preparation->Step()) ++nextPreparation;
        } catch (const std::exception&) {
            component.preparation = nullptr;  // the component does the work itself and reports the fault
            ++nextPreparation;
        }
    }
    return parsed && nextCandidate == candidates.size() && nextPreparation == preparing.size();
}

float SceneFileParse::Progress() const {
    const size_t steps = candidates.size() + preparing.size();
    return steps == 0 ? (parsed ? 1.0f : 0.0f)
                      : static_cast<float>(nextCandidate + nextPreparation) / static_cast<float>(steps);
}

void SceneFileParse::StartPreparations(NodeDesc& node) {
    for (auto& component : node.components)
        if (component.type->prepare) {
            try {
                component.preparation = component.type->prepare(assets, component.fields);
            } catch (const std::exception&) {
            }
            if (component.preparation) preparing.push_back(&component);
        }
    for (auto& child : node.children)
        StartPreparations(child);
}

SceneDesc ParseSceneFile(Assets& assets, const std::string& path,
                         const std::function<void(float)>& progress) {
    SceneFileParse parse(assets, path);
    while (!parse.Step())
        if (progress) progress(parse.Progress());
    if (progress) progress(1);
    return std::move(parse.Desc());
}

}  // namespace engine
