#pragma once
// How the arrangement places one scaler object: the options an author gives an object, kept in one struct so
// that the authoring record, the scaler object made from it, the catalog and the scene files all read and
// copy the same list.
#include "engine/core/FieldVisitor.h"

namespace app {

struct ScalerPlacement {
    float ScaleArrangeRatio = 1;    // multiplier on the size, for the arrangement only
    float ConstantRadius = 0;       // scene units at which a fixed object in front of the viewer is held
    float RadiusMod = 1;            // multiplier on the ring radius when placing
    float SpinDirectionRotate = 0;  // yaw in degrees the model is turned by at arrangement, in the spin sense
    float OverrideHeight = -1;      // model height used instead of the measured one when 0 or more
    bool FixedPositionOnly = false;
    bool StayInFrontPlayer = false;  // the heading follows the gaze instead of the ring
    bool NoHeight = false;           // the arrangement leaves the height alone
    bool NoHorizontalShift = false;  // no depth alignment of thin models

    // The options as fields of the holder: scene files and the catalog write them beside its own fields.
    void Fields(engine::FieldVisitor& v);
};

}  // namespace app
