#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quantities/Quantity.h"
#include "quantities/Ratio.h"
#include "quantities/SI.h"

namespace Mensurae {

// An electrical resistance; the base unit is the ohm.
class Resistance : public Quantity<Resistance> {
  public:
    using Quantity::Quantity;
    static constexpr std::string_view Name = "Resistance";

    static const UnitSI<Resistance>& Ohm();

    static std::vector<std::string> GetShortBaseNames() { return {"\u03A9"}; }
    static std::vector<std::string> GetLongBaseNames() { return {"ohms", "ohm"}; }
    static const Unit<Resistance>& DefaultUnit() { return Ohm(); }
    static std::vector<const Unit<Resistance>*> GetDeclaredUnits() { return {&Ohm()}; }

    static constexpr double SIPower() { return 1; }
    static std::vector<const IUnit*> GetCommonSIUnits() { return ThousandsPrefixedUnits<Resistance>(); }
    static std::vector<const IUnit*> GetExludedSIUnits() { return TensPrefixedUnits<Resistance>(); }
};

}  // namespace Mensurae
