#include "quantities/Angle.h"

#include "quantities/Mensura.h"

namespace Mensurae {
namespace {

struct AngleUnits {
    SharedUnitGroups& groups = SharedUnitGroups::Get();
    UnitSI<Angle> radian{0, "", ""};
    Unit<Angle> degree{0.017453292519943295, {&groups.Common}, {"\u00B0"}, {" degrees", " degree", " deg"}};
    Unit<Angle> arcMinute{0.0002908882086657216, {&groups.Common}, {"\u2032"}, {" arcmin", " amin"}};
    Unit<Angle> arcSecond{4.84813681109536e-06, {&groups.Common}, {"\u2033"}, {" arcsec", " asec"}};
};

const AngleUnits& Units() {
    Mensura::Initialise();
    static const AngleUnits units;
    return units;
}

}  // namespace

const UnitSI<Angle>& Angle::Radian() {
    return Units().radian;
}
const Unit<Angle>& Angle::Degree() {
    return Units().degree;
}
const Unit<Angle>& Angle::ArcMinute() {
    return Units().arcMinute;
}
const Unit<Angle>& Angle::ArcSecond() {
    return Units().arcSecond;
}

const CompoundFormatInfo<Angle>& Angle::DegreeMinSec() {
    static const CompoundFormatInfo<Angle> format("", "0", CompoundZeroHandling::RemoveAny, false,
                                                  {{Degree()}, {ArcMinute()}, {ArcSecond()}});
    return format;
}

std::vector<const Unit<Angle>*> Angle::GetDeclaredUnits() {
    return {&Radian(), &Degree(), &ArcMinute(), &ArcSecond()};
}

std::vector<const IUnit*> Angle::GetExludedSIUnits() {
    return {&SI<Angle>::Centi(), &SI<Angle>::Deca(), &SI<Angle>::Deci(), &SI<Angle>::Hecto()};
}

}  // namespace Mensurae
