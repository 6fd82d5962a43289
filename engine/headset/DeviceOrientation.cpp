#include "engine/headset/DeviceOrientation.h"

#include <cmath>

namespace engine {

namespace {

Quat About(Vec3 axis, float degrees) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

}  // namespace

Quat HeadFromDeviceAngles(const DeviceAngles& a) {
    // Worked in a right-handed frame with y up and the phone's back camera along -z: the earth's up is y, the
    // sensor's z-x-y angle order becomes y-x-z. A quarter turn about x makes the camera look out of the back
    // rather than along the top edge, and the screen's own turn is taken out last.
    const Quat attitude =
        About(Vec3(0, 1, 0), a.alpha) * About(Vec3(1, 0, 0), a.beta) * About(Vec3(0, 0, 1), -a.gamma);
    const Quat rightHanded = attitude * About(Vec3(1, 0, 0), -90) * About(Vec3(0, 0, 1), -a.screenAngle);
    // The engine's frame mirrors z: forward is +z. A mirrored rotation keeps its angle and flips the axis's
    // other two components.
    return glm::normalize(Quat(rightHanded.w, -rightHanded.x, -rightHanded.y, rightHanded.z));
}

}  // namespace engine
