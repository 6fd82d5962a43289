#pragma once
// Material parameter names, interned once so that per-frame code sets parameters by integer id.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PropertyId {
  public:
    PropertyId() = default;
    explicit PropertyId(std::string_view name) : value(Intern(name)) {}

    int32_t Value() const { return value; }
    const std::string& Name() const;
    bool Valid() const { return value >= 0; }
    bool operator==(const PropertyId&) const = default;

  private:
    static int32_t Intern(std::string_view name);
    int32_t value = -1;
};

}  // namespace engine
