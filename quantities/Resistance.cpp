#include "quantities/Resistance.h"

namespace Mensurae {

const UnitSI<Resistance>& Resistance::Ohm() {
    static const UnitSI<Resistance> unit(0, "", "");
    return unit;
}

}  // namespace Mensurae
