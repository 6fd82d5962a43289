#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "quantities/UnitSI.h"

namespace Mensurae {

struct SIPrefix {
    int n;  // power of ten
    const char* shortPrefix;
    const char* longPrefix;
};

inline constexpr std::array<SIPrefix, 20> SIPrefixes{{
    {-24, "y", "yocto"}, {-21, "z", "zepto"},     {-18, "a", "atto"}, {-15, "f", "femto"}, {-12, "p", "pico"},
    {-9, "n", "nano"},   {-6, "\u00B5", "micro"}, {-3, "m", "milli"}, {-2, "c", "centi"},  {-1, "d", "deci"},
    {1, "da", "deca"},   {2, "h", "hecto"},       {3, "k", "kilo"},   {6, "M", "mega"},    {9, "G", "giga"},
    {12, "T", "tera"},   {15, "P", "peta"},       {18, "E", "exa"},   {21, "Z", "zetta"},  {24, "Y", "yotta"},
}};

// The twenty prefixed units of an SI-capable type, made together on first use, smallest first.
template <class T>
class SI {
  public:
    static const UnitSI<T>& Yocto() { return Units()[0]; }
    static const UnitSI<T>& Zepto() { return Units()[1]; }
    static const UnitSI<T>& Atto() { return Units()[2]; }
    static const UnitSI<T>& Femto() { return Units()[3]; }
    static const UnitSI<T>& Pico() { return Units()[4]; }
    static const UnitSI<T>& Nano() { return Units()[5]; }
    static const UnitSI<T>& Micro() { return Units()[6]; }
    static const UnitSI<T>& Milli() { return Units()[7]; }
    static const UnitSI<T>& Centi() { return Units()[8]; }
    static const UnitSI<T>& Deci() { return Units()[9]; }
    static const UnitSI<T>& Deca() { return Units()[10]; }
    static const UnitSI<T>& Hecto() { return Units()[11]; }
    static const UnitSI<T>& Kilo() { return Units()[12]; }
    static const UnitSI<T>& Mega() { return Units()[13]; }
    static const UnitSI<T>& Giga() { return Units()[14]; }
    static const UnitSI<T>& Tera() { return Units()[15]; }
    static const UnitSI<T>& Peta() { return Units()[16]; }
    static const UnitSI<T>& Exa() { return Units()[17]; }
    static const UnitSI<T>& Zetta() { return Units()[18]; }
    static const UnitSI<T>& Yotta() { return Units()[19]; }

    static const std::array<UnitSI<T>, SIPrefixes.size()>& Units() {
        Mensura::Initialise();
        static const std::array<UnitSI<T>, SIPrefixes.size()> units =
            Make(std::make_index_sequence<SIPrefixes.size()>());
        return units;
    }

  private:
    template <std::size_t... I>
    static std::array<UnitSI<T>, SIPrefixes.size()> Make(std::index_sequence<I...>) {
        return {UnitSI<T>(SIPrefixes[I].n, SIPrefixes[I].shortPrefix, SIPrefixes[I].longPrefix)...};
    }
};

}  // namespace Mensurae

namespace Mensurae {

// The sixteen prefixed units whose power of ten is divisible by three, smallest first.
template <class T>
std::vector<const IUnit*> ThousandsPrefixedUnits() {
    std::vector<const IUnit*> units;
    for (std::size_t i = 0; i < SIPrefixes.size(); ++i) {
        if (SIPrefixes[i].n % 3 == 0) units.push_back(&SI<T>::Units()[i]);
    }
    return units;
}

// The centi-, deci-, deca- and hecto- units.
template <class T>
std::vector<const IUnit*> TensPrefixedUnits() {
    return {&SI<T>::Centi(), &SI<T>::Deci(), &SI<T>::Deca(), &SI<T>::Hecto()};
}

}  // namespace Mensurae
