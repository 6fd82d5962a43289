#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quantities/Quantity.h"
#include "quantities/Ratio.h"
#include "quantities/UnitNonLinear.h"

namespace Mensurae {

// A temperature; the base unit is the kelvin, and arithmetic adds and scales kelvins.
class Temperature : public Quantity<Temperature> {
  public:
    using Quantity::Quantity;
    static constexpr std::string_view Name = "Temperature";

    static const Unit<Temperature>& Kelvin();
    static const UnitNonLinear<Temperature>& Celsius();
    static const UnitNonLinear<Temperature>& Fahrenheit();

    static double KelvinToCelsius(double kelvins) { return kelvins + -273.15; }
    static double CelsiusToKelvin(double degrees) { return degrees + 273.15; }
    static double KelvinToFahrenheit(double kelvins) { return kelvins * 1.8 + -459.67; }
    static double FahrenheitToKelvin(double degrees) { return (degrees + 459.67) * 0.5555555555555556; }

    static std::vector<std::string> GetShortBaseNames() { return {""}; }
    static std::vector<std::string> GetLongBaseNames() { return {""}; }
    static const Unit<Temperature>& DefaultUnit() { return Kelvin(); }
    static std::vector<const Unit<Temperature>*> GetDeclaredUnits() {
        return {&Kelvin(), &Celsius(), &Fahrenheit()};
    }
};

}  // namespace Mensurae
