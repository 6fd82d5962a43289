#include "quantities/Mass.h"

#include "quantities/Mensura.h"

namespace Mensurae {
namespace {

struct MassUnits {
    SharedUnitGroups& groups = SharedUnitGroups::Get();
    UnitSI<Mass> gram{0, "", ""};
    Unit<Mass> ton{1000000, {&groups.Common, &groups.Metric}, {" t"}, {" tonnes"}};
};

const MassUnits& Units() {
    Mensura::Initialise();
    static const MassUnits units;
    return units;
}

}  // namespace

const UnitSI<Mass>& Mass::Gram() {
    return Units().gram;
}
const Unit<Mass>& Mass::Ton() {
    return Units().ton;
}

std::vector<const IUnit*> Mass::GetCommonSIUnits() {
    return {&SI<Mass>::Kilo(),  &Gram(),           &SI<Mass>::Milli(),
            &SI<Mass>::Micro(), &SI<Mass>::Nano(), &SI<Mass>::Pico()};
}

}  // namespace Mensurae
