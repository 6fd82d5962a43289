#include "quantities/Distance.h"

#include "quantities/Mensura.h"

namespace Mensurae {
namespace {

struct DistanceUnits {
    SharedUnitGroups& groups = SharedUnitGroups::Get();
    UnitSI<Distance> meter{0, "", ""};
    Unit<Distance> angstrom{
        1e-10, {&groups.Molecular, &groups.Common}, {" \u00C5"}, {" \u00E5ngstr\u00F6ms"}};
    Unit<Distance> au{149597871464, {&groups.Astronomical, &groups.Common}, {" AU"}, {" Astronomical Units"}};
    Unit<Distance> lightyear{
        9460730472580800, {&groups.Astronomical, &groups.Common}, {" ly"}, {" lightyears"}};
    Unit<Distance> thou{2.54e-05, {&groups.Imperial}, {" th"}, {" thou"}};
    Unit<Distance> inch{0.0254, {&groups.Imperial}, {" in"}, {" inch"}};
    Unit<Distance> foot{0.3048, {&groups.Imperial}, {" ft"}, {" feet"}};
    Unit<Distance> yard{0.9144, {&groups.Imperial}, {" yd"}, {" yards"}};
    Unit<Distance> mile{1609.344, {&groups.Imperial}, {" mi"}, {" miles"}};
};

const DistanceUnits& Units() {
    Mensura::Initialise();
    static const DistanceUnits units;
    return units;
}

}  // namespace

const UnitSI<Distance>& Distance::Meter() {
    return Units().meter;
}
const Unit<Distance>& Distance::Angstrom() {
    return Units().angstrom;
}
const Unit<Distance>& Distance::AU() {
    return Units().au;
}
const Unit<Distance>& Distance::Lightyear() {
    return Units().lightyear;
}
const Unit<Distance>& Distance::Thou() {
    return Units().thou;
}
const Unit<Distance>& Distance::Inch() {
    return Units().inch;
}
const Unit<Distance>& Distance::Foot() {
    return Units().foot;
}
const Unit<Distance>& Distance::Yard() {
    return Units().yard;
}
const Unit<Distance>& Distance::Mile() {
    return Units().mile;
}

const CompoundFormatInfo<Distance>& Distance::FeetInches() {
    static const CompoundFormatInfo<Distance> format("", "0", CompoundZeroHandling::RemoveAny, false,
                                                     {{Foot(), "'"}, {Inch(), "\""}});
    return format;
}

std::vector<const Unit<Distance>*> Distance::GetDeclaredUnits() {
    return {&Meter(), &Angstrom(), &AU(), &Lightyear(), &Thou(), &Inch(), &Foot(), &Yard(), &Mile()};
}

std::vector<const IUnit*> Distance::GetCommonSIUnits() {
    return {&SI<Distance>::Kilo(),  &Meter(),
            &SI<Distance>::Centi(), &SI<Distance>::Milli(),
            &SI<Distance>::Micro(), &SI<Distance>::Nano()};
}

std::vector<const IUnit*> Distance::GetExludedSIUnits() {
    return {&SI<Distance>::Deca(), &SI<Distance>::Hecto()};
}

}  // namespace Mensurae
