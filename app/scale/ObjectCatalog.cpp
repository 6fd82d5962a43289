#include "app/scale/ObjectCatalog.h"

#include <cmath>
#include <map>
#include <vector>

#include "app/scale/ScalerObjectInfo.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentJson.h"
#include "engine/core/Node.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"

namespace app {

namespace {

struct Record {
    std::string name;
    double size = 1;
    std::string prefab;
    const nlohmann::json* entry = nullptr;
    std::string pointer;
};

bool IsKeyPart(const std::string& part) {
    if (part.empty()) return false;
    for (char c : part)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

double ReadSize(const engine::JsonReader& reader, const nlohmann::json& entry, const std::string& at) {
    auto size = entry.find("size");
    if (size == entry.end()) reader.Fail(at + "/size", "every object needs its size in metres");
    if (!size->is_number()) reader.Fail(at + "/size", "expected a size in metres, got " + size->dump());
    const double metres = size->get<double>();
    if (!std::isfinite(metres) || metres <= 0)
        reader.Fail(at + "/size", "a size is a positive number of metres, got " + size->dump());
    return metres;
}

std::string ReadText(const engine::JsonReader& reader, const nlohmann::json& entry, const std::string& at,
                     const char* key) {
    auto value = entry.find(key);
    if (value == entry.end())
        reader.Fail(at + "/" + key, std::string("every object needs a \"") + key + "\"");
    const std::string text = reader.String(*value, at + "/" + key);
    if (text.empty()) reader.Fail(at + "/" + key, std::string("an empty \"") + key + "\"");
    return text;
}

// The placement flags an entry may carry, copied into the record as they are. Without a record to write
// to, the flags are only checked.
void ReadPlacement(const engine::JsonReader& reader, const nlohmann::json& entry, const std::string& at,
                   ScalerObjectInfo* info) {
    const auto number = [&](const char* key, float ScalerObjectInfo::*field) {
        if (auto v = entry.find(key); v != entry.end()) {
            const float value = reader.Number(*v, at + "/" + key);
            if (info) info->*field = value;
        }
    };
    const auto flag = [&](const char* key, bool ScalerObjectInfo::*field) {
        if (auto v = entry.find(key); v != entry.end()) {
            const bool value = reader.Bool(*v, at + "/" + key);
            if (info) info->*field = value;
        }
    };
    number("ScaleArrangeRatio", &ScalerObjectInfo::ScaleArrangeRatio);
    flag("FixedPositionOnly", &ScalerObjectInfo::FixedPositionOnly);
    flag("StayInFrontPlayer", &ScalerObjectInfo::StayInFrontPlayer);
    number("ConstantRadius", &ScalerObjectInfo::ConstantRadius);
    flag("NoHeight", &ScalerObjectInfo::NoHeight);
    flag("NoHorizontalShift", &ScalerObjectInfo::NoHorizontalShift);
    number("RadiusMod", &ScalerObjectInfo::RadiusMod);
    number("SpinDirectionRotate", &ScalerObjectInfo::SpinDirectionRotate);
    number("OverrideHeight", &ScalerObjectInfo::OverrideHeight);
}

Record ReadRecord(const engine::JsonReader& reader, engine::Assets& assets, const nlohmann::json& entry,
                  const std::string& at) {
    reader.Object(entry, at);
    // A misspelt flag would otherwise be dropped without a word.
    reader.RefuseUnknown(entry, at,
                         {"name", "size", "model", "source", "look", "ScaleArrangeRatio", "FixedPositionOnly",
                          "StayInFrontPlayer", "ConstantRadius", "NoHeight", "NoHorizontalShift", "RadiusMod",
                          "SpinDirectionRotate", "OverrideHeight"});
    Record record;
    record.entry = &entry;
    record.pointer = at;
    record.name = ReadText(reader, entry, at, "name");
    record.size = ReadSize(reader, entry, at);
    const std::string model = ReadText(reader, entry, at, "model");
    record.prefab = ObjectCatalog::ModelPrefabPath(model);
    if (record.prefab.empty())
        reader.Fail(at + "/model", "a model is written \"family:variant\", got \"" + model + "\"");
    if (!assets.Exists(record.prefab))
        reader.Fail(at + "/model", "no model \"" + model + "\": there is no " + record.prefab);
    ReadPlacement(reader, entry, at, nullptr);
    return record;
}

}  // namespace

std::string ObjectCatalog::ModelPrefabPath(const std::string& model) {
    const size_t colon = model.find(':');
    if (colon == std::string::npos) return {};
    if (!IsKeyPart(model.substr(0, colon)) || !IsKeyPart(model.substr(colon + 1))) return {};
    // A folder per family rather than the colon in the file name: colons are not allowed in file names on
    // some systems and must be escaped in the addresses a browser build fetches the files from.
    return "models/" + model.substr(0, colon) + "/" + model.substr(colon + 1) + ".prefab.json";
}

void ObjectCatalog::Fields(engine::FieldVisitor& v) {
    v("Catalog", Catalog);
}

void ObjectCatalog::OnCreate() {
    engine::Assets& assets = engine::Assets::Current();
    const engine::JsonReader reader{Catalog};
    const nlohmann::json doc = engine::ReadContentJson(assets, Catalog);
    reader.Object(doc, "");
    reader.RefuseUnknown(doc, "", {"objects"});
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) reader.Fail("/objects", "expected a list of objects");

    std::vector<Record> records;
    records.reserve(objects->size());
    for (size_t i = 0; i < objects->size(); ++i)
        records.push_back(ReadRecord(reader, assets, (*objects)[i], "/objects/" + std::to_string(i)));

    // Each model is read once, however many entries share it.
    std::map<std::string, engine::SceneDesc> models;
    for (const Record& record : records)
        if (!models.contains(record.prefab))
            models.emplace(record.prefab, engine::ParseSceneFile(assets, record.prefab));

    engine::World& world = GetWorld();
    engine::Node& root = GetNode();
    for (const Record& record : records) {
        engine::Node& node = world.CreateNode(record.name, &root);
        node.SetLayer(root.Layer());
        auto* info = node.AddComponent<ScalerObjectInfo>();
        info->Name = record.name;
        info->Scale = record.size;
        ReadPlacement(reader, *record.entry, record.pointer, info);
        engine::InstantiateScene(world, models.at(record.prefab), &node);
    }
}

}  // namespace app
