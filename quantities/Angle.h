#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quantities/CompoundFormatInfo.h"
#include "quantities/Quantity.h"
#include "quantities/Ratio.h"
#include "quantities/SI.h"

namespace Mensurae {

// A plane angle; the base unit is the radian.
class Angle : public Quantity<Angle> {
  public:
    using Quantity::Quantity;
    static constexpr std::string_view Name = "Angle";

    static const UnitSI<Angle>& Radian();
    static const Unit<Angle>& Degree();
    static const Unit<Angle>& ArcMinute();
    static const Unit<Angle>& ArcSecond();

    // 12°34′56″ : degrees, arc minutes and whole arc seconds.
    static const CompoundFormatInfo<Angle>& DegreeMinSec();

    static std::vector<std::string> GetShortBaseNames() { return {"rad"}; }
    static std::vector<std::string> GetLongBaseNames() { return {"radians", "radian"}; }
    static const Unit<Angle>& DefaultUnit() { return Radian(); }
    static std::vector<const Unit<Angle>*> GetDeclaredUnits();

    static constexpr double SIPower() { return 1; }
    static std::vector<const IUnit*> GetCommonSIUnits() { return {}; }
    static std::vector<const IUnit*> GetExludedSIUnits();
};

}  // namespace Mensurae
