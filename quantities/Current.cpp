#include "quantities/Current.h"

namespace Mensurae {

const UnitSI<Current>& Current::Ampere() {
    static const UnitSI<Current> unit(0, "", "");
    return unit;
}

}  // namespace Mensurae
