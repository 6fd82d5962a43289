#pragma once
// A directional light along its node's forward axis. Lit shaders take the first enabled one.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Types.h"

namespace engine {

class Light : public Component {
  public:
    Color color{1, 1, 1, 1};
    float intensity = 1;

    void Fields(FieldVisitor& v) override {
        v("color", color);
        v("intensity", intensity);
    }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
