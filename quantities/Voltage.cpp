#include "quantities/Voltage.h"

namespace Mensurae {

const UnitSI<Voltage>& Voltage::Volt() {
    static const UnitSI<Voltage> unit(0, "", "");
    return unit;
}

}  // namespace Mensurae
