#include "quantities/Velocity.h"

#include "quantities/Mensura.h"

namespace Mensurae {
namespace {

struct VelocityUnits {
    SharedUnitGroups& groups = SharedUnitGroups::Get();
    Unit<Velocity> metersPerSecond{
        1, {&groups.Common, &groups.Metric}, {" m/s", " mps"}, {" meters per second"}};
    Unit<Velocity> kilometersPerHour{
        0.2777777777777778, {&groups.Common, &groups.Metric}, {" km/h", " kmh"}, {" kilometers per hour"}};
};

const VelocityUnits& Units() {
    Mensura::Initialise();
    static const VelocityUnits units;
    return units;
}

}  // namespace

const Unit<Velocity>& Velocity::MetersPerSecond() {
    return Units().metersPerSecond;
}
const Unit<Velocity>& Velocity::KilometersPerHour() {
    return Units().kilometersPerHour;
}

}  // namespace Mensurae
