#include "quantities/Ratio.h"

#include "quantities/Mensura.h"

namespace Mensurae {
namespace {

struct RatioUnits {
    SharedUnitGroups& groups = SharedUnitGroups::Get();
    Unit<Ratio> ratioValue{1, {&groups.Common}, {""}, {""}};
    Unit<Ratio> percent{0.01, {&groups.Common}, {" %"}, {" percent"}};
};

const RatioUnits& Units() {
    Mensura::Initialise();
    static const RatioUnits units;
    return units;
}

}  // namespace

const Unit<Ratio>& Ratio::RatioValue() {
    return Units().ratioValue;
}
const Unit<Ratio>& Ratio::Percent() {
    return Units().percent;
}

std::vector<const Unit<Ratio>*> Ratio::GetDeclaredUnits() {
    return {&RatioValue(), &Percent()};
}

}  // namespace Mensurae
