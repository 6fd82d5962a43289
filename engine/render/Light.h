#pragma once
// A directional light along its node's forward axis. Lit shaders take the first enabled one.
#include <cstdint>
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

  private:
    friend class RenderLists;
    int32_t renderListSlot = -1;  // place in the render lists while listed
};

}  // namespace engine
