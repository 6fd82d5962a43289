#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quantities/Quantity.h"
#include "quantities/Ratio.h"
#include "quantities/SI.h"

namespace Mensurae {

// An electric current; the base unit is the ampere.
class Current : public Quantity<Current> {
  public:
    using Quantity::Quantity;
    static constexpr std::string_view Name = "Current";

    static const UnitSI<Current>& Ampere();

    static std::vector<std::string> GetShortBaseNames() { return {"A"}; }
    static std::vector<std::string> GetLongBaseNames() { return {"amperes", "ampere"}; }
    static const Unit<Current>& DefaultUnit() { return Ampere(); }
    static std::vector<const Unit<Current>*> GetDeclaredUnits() { return {&Ampere()}; }

    static constexpr double SIPower() { return 1; }
    static std::vector<const IUnit*> GetCommonSIUnits() { return ThousandsPrefixedUnits<Current>(); }
    static std::vector<const IUnit*> GetExludedSIUnits() { return TensPrefixedUnits<Current>(); }
};

}  // namespace Mensurae
