#include "quantities/Acceleration.h"

#include "quantities/Mensura.h"

namespace Mensurae {

const Unit<Acceleration>& Acceleration::MetersPerSecondPerSecond() {
    Mensura::Initialise();
    static const Unit<Acceleration> unit(1,
                                         {&SharedUnitGroups::Get().Common, &SharedUnitGroups::Get().Metric},
                                         {" m/s^2", " m/s/s"}, {" meters per second per second"});
    return unit;
}

}  // namespace Mensurae
