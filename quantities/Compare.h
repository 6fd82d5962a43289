#pragma once

#include <cmath>

namespace Mensurae {

// -1, 0 or +1 as a is below, equal to or above b; NaN sorts below every number and equals NaN.
inline int CompareWithNaNFirst(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) == std::isnan(b) ? 0 : std::isnan(a) ? -1 : 1;
    return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace Mensurae
