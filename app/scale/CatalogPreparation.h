#pragma once
// The part of making the catalog's object records that needs no world: reading the catalog file and
// every model it names. It is most of the work, so the scene loader does it ahead, a model per step.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/scale/CatalogEntry.h"
#include "engine/core/Preparation.h"
#include "engine/core/SceneFile.h"

namespace app {

class CatalogPreparation : public engine::Preparation {
  public:
    CatalogPreparation(engine::Assets& assets, std::string file);

    // The first step reads the catalog file, the next ones check an entry each, each later one reads a
    // model not read yet. A fault raises a ContentError naming the file and the JSON pointer.
    bool Step() override;
    // Does the steps left.
    void Finish();

    const std::string& File() const { return file; }
    const std::vector<CatalogEntry>& Entries() const { return entries; }
    // Each model once, by its key, however many entries share it.
    const std::map<std::string, engine::SceneDesc>& Models() const { return models; }

  private:
    engine::Assets& assets;
    std::string file;
    bool read = false;
    std::optional<nlohmann::json> objects;  // the file's list while its entries are checked
    std::vector<CatalogEntry> entries;
    size_t nextEntry = 0;
    std::map<std::string, engine::SceneDesc> models;
};

}  // namespace app
