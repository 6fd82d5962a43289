#include "quantities/Voltage.h"

#include "quantities/Mensura.h"

namespace Mensurae {

const UnitSI<Voltage>& Voltage::Volt() {
    Mensura::Initialise();
    static const UnitSI<Voltage> unit(0, "", "");
    return unit;
}

}  // namespace Mensurae
