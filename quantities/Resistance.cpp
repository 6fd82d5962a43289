#include "quantities/Resistance.h"

#include "quantities/Mensura.h"

namespace Mensurae {

const UnitSI<Resistance>& Resistance::Ohm() {
    Mensura::Initialise();
    static const UnitSI<Resistance> unit(0, "", "");
    return unit;
}

}  // namespace Mensurae
