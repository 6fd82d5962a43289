#pragma once
// Makes, once at creation, one meter stick per distance unit of the units library: a copy of the template
// sized to one such unit, labelled "1" and the unit's singular long name ("1 foot", "1 kilometer"), turned
// to a random direction (its first child, the stick, is turned: the arrangement rights the model itself). The
// arrangement then deals them out among the other objects.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace app {

class ScalerObjectInfo;

class ScaleMeterGenerator : public engine::Component {
  public:
    engine::Ref<ScalerObjectInfo> Template;

    // "1 feet" reads "1 foot", "1 meters" "1 meter"; a label without a plural ending stays as it is.
    static std::string SingularLabel(std::string_view label);

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
};

}  // namespace app
