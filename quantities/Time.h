#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quantities/CompoundFormatInfo.h"
#include "quantities/Quantity.h"
#include "quantities/Ratio.h"

namespace Mensurae {

// A duration; the base unit is the second.
class Time : public Quantity<Time> {
  public:
    using Quantity::Quantity;
    static constexpr std::string_view Name = "Time";

    static const Unit<Time>& Millisecond();
    static const Unit<Time>& Second();
    static const Unit<Time>& Minute();
    static const Unit<Time>& Hour();

    // 1:02:05
    static const CompoundFormatInfo<Time>& HourMinuteSecond();
    // 1 h 2 m 05 s, leading zero parts left out
    static const CompoundFormatInfo<Time>& HourMinuteSecond_Symbol();
    // 1:02:05:500, a zero hour left out
    static const CompoundFormatInfo<Time>& StopWatch();

    static std::vector<std::string> GetShortBaseNames() { return {""}; }
    static std::vector<std::string> GetLongBaseNames() { return {""}; }
    static const Unit<Time>& DefaultUnit() { return Second(); }
    static std::vector<const Unit<Time>*> GetDeclaredUnits() {
        return {&Millisecond(), &Second(), &Minute(), &Hour()};
    }
};

}  // namespace Mensurae
