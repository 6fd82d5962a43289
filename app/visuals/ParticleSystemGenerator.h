#pragma once
// Fills the whole scale range with one authored scaler object: in the creation hook it clones the
// template's node once per power of ten from 10^-25 to 10^25 m, each clone a fixed-position object without
// an info card, so the same particles are there at every scale the viewer passes.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace app {

class ScalerObject;

class ParticleSystemGenerator : public engine::Component {
  public:
    engine::Ref<ScalerObject> particleSystemTemplate;

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;

  private:
    int32_t minScale = -25;
    int32_t maxScale = 25;
};

}  // namespace app
