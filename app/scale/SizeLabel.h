#pragma once
// The size line of an object's label: the length in the best unit of the unit groups, written with the
// current culture's separators, with no more significant digits than the catalog's text gave.
#include <string>
#include <vector>

namespace Mensurae {
class UnitGroup;
}

namespace app {

// `significantDigits` 0 leaves the number as precise as two decimals allow. Numbers of four or more
// characters before the decimal separator drop their decimals, and a whole number of units drops its zero
// decimals ("1 m", "30 cm"), while non-zero decimals stay ("1.50 m").
std::string SizeLabel(double metres, int significantDigits, const std::vector<Mensurae::UnitGroup*>& groups);

}  // namespace app
