#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quantities/MensuraException.h"

namespace Mensurae {

template <class T>
class Unit;

// Every unit of one quantity type, by ascending ratio, and the index of their names (exact, case-sensitive).
template <class T>
class UnitTable {
  public:
    // Throws MensuraException naming the type and the name when two units answer to the same name.
    explicit UnitTable(std::vector<const Unit<T>*> unitList) : units(std::move(unitList)) {
        // Units of equal ratio keep the order they were declared in.
        std::stable_sort(units.begin(), units.end(),
                         [](const Unit<T>* a, const Unit<T>* b) { return a->CompareTo(*b) < 0; });
        for (const Unit<T>* unit : units)
            ratios.push_back(unit->Ratio());
        std::vector<std::pair<std::string, const Unit<T>*>> entries;
        for (const Unit<T>* unit : units) {
            for (std::string& name : unit->GetUnitNames())
                entries.emplace_back(std::move(name), unit);
        }
        // At most half full, so a look-up probes one or two slots.
        std::size_t slots = 2;
        while (slots < 2 * entries.size())
            slots *= 2;
        names.resize(slots);
        for (auto& [name, unit] : entries)
            Insert(std::move(name), unit);
    }

    const std::vector<const Unit<T>*>& Units() const { return units; }
    // The ratio of each unit of Units(), read once.
    const std::vector<double>& Ratios() const { return ratios; }

    const Unit<T>* Find(std::string_view name) const {
        for (std::size_t slot = Hash(name);; ++slot) {
            const Entry& entry = names[slot & (names.size() - 1)];
            if (entry.unit == nullptr || SameName(entry.name, name)) return entry.unit;
        }
    }

  private:
    struct Entry {
        std::string name;
        const Unit<T>* unit = nullptr;  // nullptr: an empty slot
    };

    // Names are a few bytes long: comparing them in place beats a call to memcmp.
    static bool SameName(const std::string& a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < b.size(); ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }

    // FNV-1a: short names hash in a few cycles, and the table size is a power of two.
    static std::size_t Hash(std::string_view name) {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return static_cast<std::size_t>(hash ^ (hash >> 32));
    }

    void Insert(std::string name, const Unit<T>* unit) {
        for (std::size_t slot = Hash(name);; ++slot) {
            Entry& entry = names[slot & (names.size() - 1)];
            if (entry.unit == nullptr) {
                entry = {std::move(name), unit};
                return;
            }
            if (entry.name == name) {
                throw MensuraException("The unit name \"" + name + "\" is used twice in " +
                                       std::string(T::Name) + ".");
            }
        }
    }

    std::vector<const Unit<T>*> units;
    std::vector<double> ratios;
    // Open addressing with linear probing over every name of every unit.
    std::vector<Entry> names;
};

}  // namespace Mensurae
