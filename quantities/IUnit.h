#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Mensurae {

// A unit of any quantity type. Units are compared and kept by identity: each object is a unit of its own,
// even when another has the same ratio and names.
class IUnit {
  public:
    virtual ~IUnit() = default;
    IUnit(const IUnit&) = delete;
    IUnit& operator=(const IUnit&) = delete;

    // How many base units one of this unit is worth; 0 for a unit that converts by functions.
    virtual double Ratio() const = 0;
    // Every name the unit is looked up by: trimmed, without duplicates.
    virtual std::vector<std::string> GetUnitNames() const = 0;
    // Orders units by ratio; a NaN ratio sorts below every number.
    int CompareTo(const IUnit& other) const;

    // A small number no other unit object has; groups index their members by it.
    std::uint32_t Id() const { return id; }

  protected:
    IUnit();

  private:
    std::uint32_t id;
};

}  // namespace Mensurae
