#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quantities/Current.h"
#include "quantities/Quantity.h"
#include "quantities/Ratio.h"
#include "quantities/Resistance.h"
#include "quantities/SI.h"

namespace Mensurae {

// An electric potential difference; the base unit is the volt.
class Voltage : public Quantity<Voltage> {
  public:
    using Quantity::Quantity;
    static constexpr std::string_view Name = "Voltage";

    static const UnitSI<Voltage>& Volt();

    static std::vector<std::string> GetShortBaseNames() { return {"V"}; }
    static std::vector<std::string> GetLongBaseNames() { return {"volts", "volt"}; }
    static const Unit<Voltage>& DefaultUnit() { return Volt(); }
    static std::vector<const Unit<Voltage>*> GetDeclaredUnits() { return {&Volt()}; }

    static constexpr double SIPower() { return 1; }
    static std::vector<const IUnit*> GetCommonSIUnits() { return ThousandsPrefixedUnits<Voltage>(); }
    static std::vector<const IUnit*> GetExludedSIUnits() { return TensPrefixedUnits<Voltage>(); }
};

}  // namespace Mensurae

namespace Mensurae {

inline Voltage operator*(const Resistance& r, const Current& i) {
    return Voltage(r.BaseValue() * i.BaseValue());
}
inline Voltage operator*(const Current& i, const Resistance& r) {
    return Voltage(i.BaseValue() * r.BaseValue());
}
inline Current operator/(const Voltage& u, const Resistance& r) {
    return Current(u.BaseValue() / r.BaseValue());
}
inline Resistance operator/(const Voltage& u, const Current& i) {
    return Resistance(u.BaseValue() / i.BaseValue());
}

}  // namespace Mensurae
