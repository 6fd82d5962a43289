#include "engine/core/HSBColor.h"

#include <algorithm>

namespace engine {

namespace {

Color Clamped(float r, float g, float b, float a) {
    return {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f), a};
}

}  // namespace

Color HSBColor::ToColor() const {
    if (s == 0) return Clamped(b, b, b, a);
    const float hue = h * 360.0f;
    const float max = b;
    const float dif = b * s;
    const float min = b - dif;
    // Within each 60-degree sector one channel ramps linearly between min and max.
    auto ramp = [&](float degrees) { return degrees * dif / 60.0f + min; };
    if (hue < 60) return Clamped(max, ramp(hue), min, a);
    if (hue < 120) return Clamped(ramp(120 - hue), max, min, a);
    if (hue < 180) return Clamped(min, max, ramp(hue - 120), a);
    if (hue < 240) return Clamped(min, ramp(240 - hue), max, a);
    if (hue < 300) return Clamped(ramp(hue - 240), min, max, a);
    if (hue <= 360) return Clamped(max, min, ramp(360 - hue), a);
    return {0, 0, 0, a};
}

HSBColor HSBColor::FromColor(Color c) {
    const float max = std::max({c.r, c.g, c.b});
    const float delta = max - std::min({c.r, c.g, c.b});
    HSBColor out{0, max > 0 ? delta / max : 0, max, c.a};
    if (delta <= 0) return out;
    float sector;  // position on the wheel in sixths of a turn
    if (max == c.r) {
        sector = (c.g - c.b) / delta;
        if (sector < 0) sector += 6;
    } else if (max == c.g) {
        sector = (c.b - c.r) / delta + 2;
    } else {
        sector = (c.r - c.g) / delta + 4;
    }
    out.h = sector / 6;
    return out;
}

}  // namespace engine
