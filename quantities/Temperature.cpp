#include "quantities/Temperature.h"

#include "quantities/Mensura.h"

namespace Mensurae {
namespace {

struct TemperatureUnits {
    SharedUnitGroups& groups = SharedUnitGroups::Get();
    Unit<Temperature> kelvin{1, {&groups.Common}, {" K"}, {" Kelvins", " Kelvin"}};
    UnitNonLinear<Temperature> celsius{Temperature::KelvinToCelsius,
                                       Temperature::CelsiusToKelvin,
                                       {&groups.Common},
                                       {" \u00B0C"},
                                       {" Celsius", " degrees Celsius"}};
    UnitNonLinear<Temperature> fahrenheit{Temperature::KelvinToFahrenheit,
                                          Temperature::FahrenheitToKelvin,
                                          {&groups.Common},
                                          {" \u00B0F"},
                                          {" Fahrenheit", " degrees Fahrenheit"}};
};

const TemperatureUnits& Units() {
    Mensura::Initialise();
    static const TemperatureUnits units;
    return units;
}

}  // namespace

const Unit<Temperature>& Temperature::Kelvin() {
    return Units().kelvin;
}
const UnitNonLinear<Temperature>& Temperature::Celsius() {
    return Units().celsius;
}
const UnitNonLinear<Temperature>& Temperature::Fahrenheit() {
    return Units().fahrenheit;
}

}  // namespace Mensurae
