#include "engine/render/PropertyId.h"

#include <deque>
#include <map>
#include <mutex>

namespace engine {

namespace {
std::mutex internMutex;
std::map<std::string, int32_t, std::less<>>& Ids() {
    static std::map<std::string, int32_t, std::less<>> ids;
    return ids;
}
std::deque<std::string>& Names() {
    static std::deque<std::string> names;  // a deque keeps references stable as it grows
    return names;
}
}  // namespace

int32_t PropertyId::Intern(std::string_view name) {
    std::lock_guard lock(internMutex);
    auto& ids = Ids();
    if (auto it = ids.find(name); it != ids.end()) return it->second;
    const auto id = static_cast<int32_t>(Names().size());
    Names().emplace_back(name);
    ids.emplace(std::string(name), id);
    return id;
}

const std::string& PropertyId::Name() const {
    static const std::string none;
    std::lock_guard lock(internMutex);
    return value >= 0 && static_cast<size_t>(value) < Names().size() ? Names()[static_cast<size_t>(value)]
                                                                     : none;
}

}  // namespace engine
