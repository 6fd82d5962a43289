#pragma once
// One entry of the object catalog as the file writes it: what the object is, how large, where its size comes
// from, which model shows it and how it is placed. The keys are the field names below.
#include <optional>
#include <string>

#include "app/scale/ScalerPlacement.h"
#include "engine/core/FieldVisitor.h"

namespace app {

struct CatalogEntry {
    std::string name;
    double size = 0;     // metres
    std::string model;   // "family:variant"
    std::string source;  // the reference the size comes from
    std::string look;    // what the model shows, for whoever paints it
    ScalerPlacement placement;
    std::optional<float> MagnitudeCutoffOverride;  // orders of magnitude it stays in view, when not the usual

    void Fields(engine::FieldVisitor& v);
};

}  // namespace app
