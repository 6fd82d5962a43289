#include "quantities/Current.h"

#include "quantities/Mensura.h"

namespace Mensurae {

const UnitSI<Current>& Current::Ampere() {
    Mensura::Initialise();
    static const UnitSI<Current> unit(0, "", "");
    return unit;
}

}  // namespace Mensurae
