#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quantities/Quantity.h"
#include "quantities/Ratio.h"

namespace Mensurae {

// An acceleration; the base unit is the metre per second squared.
class Acceleration : public Quantity<Acceleration> {
  public:
    using Quantity::Quantity;
    static constexpr std::string_view Name = "Acceleration";

    static const Unit<Acceleration>& MetersPerSecondPerSecond();

    static std::vector<std::string> GetShortBaseNames() { return {""}; }
    static std::vector<std::string> GetLongBaseNames() { return {""}; }
    static const Unit<Acceleration>& DefaultUnit() { return MetersPerSecondPerSecond(); }
    static std::vector<const Unit<Acceleration>*> GetDeclaredUnits() { return {&MetersPerSecondPerSecond()}; }
};

}  // namespace Mensurae
