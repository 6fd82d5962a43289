#pragma once
// Makes the object records of the experience from the catalog file when the scene loads: one node per
// catalog entry, below this component's node, carrying a ScalerObjectInfo with the entry's name, size and
// placement flags and, below it, the entry's model. The arrangement wraps those records into scaler
// objects later, when the flow sets the scene up.
//
// An entry: {"name": "Earth", "size": 1.2742e7, "model": "sphere:earth", "source": "...", "look": "...",
//            "NoHeight": true, ...}. The model "family:variant" is the prefab
// "models/family/variant.prefab.json". A fault in the catalog (a missing or wrong field, a model that
// names no prefab) stops the load with an error naming the catalog file and the JSON pointer.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/scale/CatalogEntry.h"
#include "app/scale/ModelMerger.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace engine {
class Assets;
}

namespace app {

class CatalogPreparation;

class ObjectCatalog : public engine::Component {
  public:
    // The catalog file, relative to the content folders.
    std::string Catalog = "objects.json";

    // The prefab a model key names; empty when the key is not of the form "family:variant".
    static std::string ModelPrefabPath(const std::string& model);
    // Reads and checks a whole catalog file, every entry in file order, without making anything. A fault
    // raises a ContentError naming the file and the JSON pointer.
    static std::vector<CatalogEntry> Read(engine::Assets& assets, const std::string& file);
    // The same in steps: the file's list of objects, checked as a list; then each entry of it, checked.
    static nlohmann::json ReadObjects(engine::Assets& assets, const std::string& file);
    static CatalogEntry ReadEntryAt(engine::Assets& assets, const std::string& file, const nlohmann::json& objects,
                                    size_t index);

    // The entry of that name as the catalog was read; null for a name it does not hold.
    const CatalogEntry* EntryNamed(const std::string& name) const;

    // The catalog and its models read ahead while the scene loads.
    static std::shared_ptr<engine::Preparation> Prepare(engine::Assets& assets, const nlohmann::json& fields);

    void Fields(engine::FieldVisitor& v) override;
    void TakePreparation(std::shared_ptr<engine::Preparation> preparation) override;
    // Reads the whole catalog and every model (unless the loader has) before it makes the first record, so
    // that a fault in them leaves no record behind.
    void OnCreate() override;
    // Makes one record a call, in catalog order, so that a scene load can spread them over frames; a fault
    // in a model stops the load, which takes the records made so far with the scene.
    bool ContinueCreation() override;

  private:
    void MakeRecord(const CatalogEntry& entry);

    std::vector<CatalogEntry> entries;
    std::shared_ptr<CatalogPreparation> prepared;
    // While the records are made: the models read ahead, and the joined meshes each model shares.
    std::shared_ptr<CatalogPreparation> making;
    ModelMerger merger;
    size_t nextRecord = 0;
};

}  // namespace app
