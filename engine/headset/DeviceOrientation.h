#pragma once
// A phone's orientation sensor as the viewer's head. Browsers report the phone's attitude as the angles
// alpha (about the screen's normal, counter-clockwise seen from above), beta (about the screen's left-right
// axis) and gamma (about its top-bottom axis), in degrees, against the earth; the screen itself may be
// turned against the phone by a quarter turn (landscape). The head looks out of the phone's back, with the
// screen's current top as its up.
#include "engine/core/Types.h"

namespace engine {

struct DeviceAngles {
    float alpha = 0;
    float beta = 0;
    float gamma = 0;
    float screenAngle = 0;  // how far the screen content is turned counter-clockwise, 0, 90, 180 or 270
};

// The head rotation in the engine's frame (+y up, +z forward): with alpha 0 the head's heading is the
// engine's +z.
Quat HeadFromDeviceAngles(const DeviceAngles& angles);

}  // namespace engine
