#pragma once

#include <string>

#include "quantities/MensuraException.h"

namespace Mensurae {

// A unit name that no unit of the quantity type answers to, as it was looked up.
class UnitNameNotFoundException : public MensuraException {
  public:
    explicit UnitNameNotFoundException(std::string unitName, std::exception_ptr innerException = nullptr);

    const std::string& UnitName() const { return unitName; }

    // Three lines: the message, "Unit Name: " and the name, then the standard text form.
    std::string ToString() const override;

  protected:
    const char* TypeName() const override { return "Mensurae::UnitNameNotFoundException"; }

  private:
    std::string unitName;
};

}  // namespace Mensurae
