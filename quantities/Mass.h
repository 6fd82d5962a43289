#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quantities/Quantity.h"
#include "quantities/Ratio.h"
#include "quantities/SI.h"

namespace Mensurae {

// A mass; the base unit is the gram, while a number without a unit reads as kilograms.
class Mass : public Quantity<Mass> {
  public:
    using Quantity::Quantity;
    static constexpr std::string_view Name = "Mass";

    static const UnitSI<Mass>& Gram();
    static const Unit<Mass>& Ton();

    static std::vector<std::string> GetShortBaseNames() { return {"g"}; }
    static std::vector<std::string> GetLongBaseNames() { return {"grams", "gram"}; }
    static const Unit<Mass>& DefaultUnit() { return SI<Mass>::Kilo(); }
    static std::vector<const Unit<Mass>*> GetDeclaredUnits() { return {&Gram(), &Ton()}; }

    static constexpr double SIPower() { return 1; }
    static std::vector<const IUnit*> GetCommonSIUnits();
    static std::vector<const IUnit*> GetExludedSIUnits() { return {&SI<Mass>::Hecto(), &SI<Mass>::Mega()}; }
};

}  // namespace Mensurae
