#include "app/scale/ObjectCatalog.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/scale/CatalogPreparation.h"
#include "app/scale/ScalerObjectInfo.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentJson.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneInstantiation.h"
#include "engine/core/World.h"

namespace app {

namespace {

bool IsKeyPart(const std::string& part) {
    if (part.empty()) return false;
    for (char c : part)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

bool IsMeasure(const std::string& measure) {
    for (const char* known : {"diameter", "height", "length", "width", "depth", "thickness", "distance"})
        if (measure == known) return true;
    return false;
}

// The field loader leaves a missing text empty; a catalog entry needs it present and filled.
void RequireText(const engine::JsonReader& reader, const nlohmann::json& json, const std::string& at,
                 const char* key, const std::string& text) {
    if (!json.contains(key)) reader.Fail(at + "/" + key, std::string("every object needs a \"") + key + "\"");
    if (text.empty()) reader.Fail(at + "/" + key, std::string("an empty \"") + key + "\"");
}

CatalogEntry ReadEntry(const engine::JsonReader& reader, engine::Assets& assets, const nlohmann::json& json,
                       const std::string& at) {
    CatalogEntry entry;
    // The field loader checks the kind of every value and refuses unknown keys: a misspelt flag would
    // otherwise be dropped without a word.
    engine::FieldLoadContext context(reader.file, at);
    engine::fields::LoadObject(json, context, [&entry](engine::FieldVisitor& v) { entry.Fields(v); });
    RequireText(reader, json, at, "name", entry.name);
    if (!json.contains("size"))
        reader.Fail(at + "/size", "every object needs its size as a length (\"12742 km\")");
    const std::optional<AuthoredSize> length = AuthoredSize::Parse(entry.size);
    if (!length)
        reader.Fail(at + "/size", "a size is a positive length with its unit (\"12742 km\"), got " +
                                      json.at("size").dump());
    entry.length = *length;
    if (json.contains("measure") && !IsMeasure(entry.measure))
        reader.Fail(at + "/measure",
                    "a measure is one of diameter, height, length, width, depth, thickness or "
                    "distance, got \"" +
                        entry.measure + "\"");
    RequireText(reader, json, at, "model", entry.model);
    const std::string prefab = ObjectCatalog::ModelPrefabPath(entry.model);
    if (prefab.empty())
        reader.Fail(at + "/model", "a model is written \"family:variant\", got \"" + entry.model + "\"");
    if (!reader.HasFile(assets, prefab, at + "/model"))
        reader.Fail(at + "/model", "no model \"" + entry.model + "\": there is no " + prefab);
    return entry;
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

std::shared_ptr<engine::Preparation> ObjectCatalog::Prepare(engine::Assets& assets,
                                                            const nlohmann::json& fields) {
    return std::make_shared<CatalogPreparation>(assets, fields.value("Catalog", ObjectCatalog().Catalog));
}

void ObjectCatalog::Fields(engine::FieldVisitor& v) {
    v.ContentFile("Catalog", Catalog);
}

void ObjectCatalog::TakePreparation(std::shared_ptr<engine::Preparation> preparation) {
    prepared = std::dynamic_pointer_cast<CatalogPreparation>(std::move(preparation));
}

std::vector<CatalogEntry> ObjectCatalog::Read(engine::Assets& assets, const std::string& file) {
    const nlohmann::json objects = ReadObjects(assets, file);
    std::vector<CatalogEntry> entries;
    entries.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        entries.push_back(ReadEntryAt(assets, file, objects, i));
    return entries;
}

nlohmann::json ObjectCatalog::ReadObjects(engine::Assets& assets, const std::string& file) {
    const engine::JsonReader reader{file};
    nlohmann::json doc = engine::ReadContentJson(assets, file);
    reader.Object(doc, "");
    reader.RefuseUnknown(doc, "", {"objects"});
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) reader.Fail("/objects", "expected a list of objects");
    return std::move(*objects);
}

CatalogEntry ObjectCatalog::ReadEntryAt(engine::Assets& assets, const std::string& file,
                                        const nlohmann::json& objects, size_t index) {
    return ReadEntry(engine::JsonReader{file}, assets, objects[index], "/objects/" + std::to_string(index));
}

void ObjectCatalog::OnCreate() {
    std::shared_ptr<CatalogPreparation> work = std::exchange(prepared, nullptr);
    if (!work || work->File() != Catalog)
        work = std::make_shared<CatalogPreparation>(engine::Assets::Current(), Catalog);
    work->Finish();
    entries = work->Entries();
    making = std::move(work);
}

bool ObjectCatalog::ContinueCreation() {
    if (nextRecord < entries.size()) MakeRecord(entries[nextRecord++]);
    if (nextRecord < entries.size()) return false;
    making.reset();
    merger = ModelMerger();
    return true;
}

void ObjectCatalog::MakeRecord(const CatalogEntry& entry) {
    engine::World& world = GetWorld();
    engine::Node& root = GetNode();
    engine::Node& node = world.CreateNode(entry.name, &root);
    node.SetLayer(root.Layer());
    auto* info = node.AddComponent<ScalerObjectInfo>();
    info->Name = entry.name;
    info->Scale = entry.length.metres;
    info->SizeDigits = entry.length.significantDigits;
    info->Placement = entry.placement;
    info->MagnitudeCutoffOverride = entry.MagnitudeCutoffOverride;
    engine::InstantiateScene(world, making->Models().at(entry.model), &node);
    merger.Merge(world, node, entry.model);
}

const CatalogEntry* ObjectCatalog::EntryNamed(const std::string& name) const {
    for (const CatalogEntry& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace app
