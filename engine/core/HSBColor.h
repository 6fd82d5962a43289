#pragma once
// A colour as hue, saturation and brightness, for code that picks colours around the colour wheel.
#include "engine/core/Types.h"

namespace engine {

struct HSBColor {
    float h = 0;  // hue as a fraction of a full turn, 0..1
    float s = 0;  // saturation
    float b = 0;  // brightness
    float a = 1;  // alpha

    // Hue-sector conversion; a hue above 1 gives black, every channel but alpha is clamped to 0..1.
    Color ToColor() const;
    static HSBColor FromColor(Color c);
};

}  // namespace engine
