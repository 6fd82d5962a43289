#include "app/scale/CatalogPreparation.h"

#include <utility>

#include "app/scale/ObjectCatalog.h"

namespace app {

CatalogPreparation::CatalogPreparation(engine::Assets& assets_, std::string file_)
    : assets(assets_), file(std::move(file_)) {}

bool CatalogPreparation::Step() {
    if (!read) {
        // The file in one step, then an entry a step: checking an entry parses its size with the units
        // library and looks for its model's file, which adds up over a catalog on a page without threads.
        if (!objects) {
            objects = ObjectCatalog::ReadObjects(assets, file);
            entries.reserve(objects->size());
        } else {
            entries.push_back(ObjectCatalog::ReadEntryAt(assets, file, *objects, entries.size()));
        }
        read = entries.size() == objects->size();
        if (read) objects.reset();
    } else {
        while (nextEntry < entries.size() && models.contains(entries[nextEntry].model))
            ++nextEntry;
        if (nextEntry < entries.size()) {
            const std::string& model = entries[nextEntry].model;
            models.emplace(model, engine::ParseSceneFile(assets, ObjectCatalog::ModelPrefabPath(model)));
        }
    }
    while (nextEntry < entries.size() && models.contains(entries[nextEntry].model))
        ++nextEntry;
    return read && nextEntry == entries.size();
}

void CatalogPreparation::Finish() {
    while (!Step()) {
    }
}

}  // namespace app
