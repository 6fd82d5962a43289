#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quantities/Acceleration.h"
#include "quantities/Distance.h"
#include "quantities/Quantity.h"
#include "quantities/Ratio.h"
#include "quantities/Time.h"

namespace Mensurae {

// A speed; the base unit is the metre per second.
class Velocity : public Quantity<Velocity> {
  public:
    using Quantity::Quantity;
    static constexpr std::string_view Name = "Velocity";

    static const Unit<Velocity>& MetersPerSecond();
    static const Unit<Velocity>& KilometersPerHour();

    static std::vector<std::string> GetShortBaseNames() { return {""}; }
    static std::vector<std::string> GetLongBaseNames() { return {""}; }
    static const Unit<Velocity>& DefaultUnit() { return MetersPerSecond(); }
    static std::vector<const Unit<Velocity>*> GetDeclaredUnits() {
        return {&MetersPerSecond(), &KilometersPerHour()};
    }
};

inline Velocity operator/(const Distance& d, const Time& t) {
    return Velocity::MetersPerSecond().ConvertFrom(d.BaseValue() / t.BaseValue());
}

inline Velocity operator*(const Acceleration& a, const Time& t) {
    return Velocity(a.BaseValue() * t.BaseValue());
}

}  // namespace Mensurae
