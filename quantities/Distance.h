#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quantities/CompoundFormatInfo.h"
#include "quantities/Quantity.h"
#include "quantities/Ratio.h"
#include "quantities/SI.h"

namespace Mensurae {

// A length; the base unit is the metre.
class Distance : public Quantity<Distance> {
  public:
    using Quantity::Quantity;
    static constexpr std::string_view Name = "Distance";

    static const UnitSI<Distance>& Meter();
    static const Unit<Distance>& Angstrom();
    static const Unit<Distance>& AU();
    static const Unit<Distance>& Lightyear();
    static const Unit<Distance>& Thou();
    static const Unit<Distance>& Inch();
    static const Unit<Distance>& Foot();
    static const Unit<Distance>& Yard();
    static const Unit<Distance>& Mile();

    // 5'11" : feet and inches, the inches rounded to whole ones.
    static const CompoundFormatInfo<Distance>& FeetInches();

    static std::vector<std::string> GetShortBaseNames() { return {"m"}; }
    static std::vector<std::string> GetLongBaseNames() { return {"meters", "metres", "meter", "metre"}; }
    static const Unit<Distance>& DefaultUnit() { return Meter(); }
    static std::vector<const Unit<Distance>*> GetDeclaredUnits();

    static constexpr double SIPower() { return 1; }
    static std::vector<const IUnit*> GetCommonSIUnits();
    static std::vector<const IUnit*> GetExludedSIUnits();
};

}  // namespace Mensurae
