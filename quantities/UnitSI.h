#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "quantities/Unit.h"

namespace Mensurae {

// A unit of an SI-capable type made from a power of ten and an SI prefix ("k", "kilo"). Every such unit is
// metric; the powers divisible by three also make it a member of MetricThousands.
template <class T>
class UnitSI : public Unit<T> {
  public:
    UnitSI(int nFactor, std::string_view shortPrefix, std::string_view longPrefix)
        : Unit<T>(std::pow(std::pow(10.0, nFactor), SIPower()), {&SharedUnitGroups::Get().Metric},
                  {" " + std::string(shortPrefix) + "{0}"}, {" " + std::string(longPrefix) + "{0}"}) {
        if (nFactor % 3 == 0) SharedUnitGroups::Get().MetricThousands.RegisterUnit(*this);
    }

    // The power applied to prefix ratios, read once from a default T.
    static double SIPower() {
        static const double power = T().SIPower();
        return power;
    }
};

}  // namespace Mensurae
