#include "engine/input/KeyCode.h"

#include <array>

namespace engine {

namespace {

constexpr std::array<std::string_view, kKeyCount> kNames = {
#define TENFOLD_KEY_NAME(name) #name,
    TENFOLD_KEYS(TENFOLD_KEY_NAME)
#undef TENFOLD_KEY_NAME
};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    const auto index = static_cast<size_t>(key);
    return index < kNames.size() ? kNames[index] : std::string_view();
}

}  // namespace engine
