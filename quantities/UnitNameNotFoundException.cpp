#include "quantities/UnitNameNotFoundException.h"

#include <utility>

namespace Mensurae {

UnitNameNotFoundException::UnitNameNotFoundException(std::string unitName, std::exception_ptr innerException)
    : MensuraException("Specified unit name isn't defined by any of the units.", std::move(innerException)),
      unitName(std::move(unitName)) {}

std::string UnitNameNotFoundException::ToString() const {
    return Message() + "\nUnit Name: " + unitName + "\n" + MensuraException::ToString() + "\n";
}

}  // namespace Mensurae
