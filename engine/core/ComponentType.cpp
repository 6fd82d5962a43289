#include "engine/core/ComponentType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace engine {

namespace {
std::mutex registryMutex;
std::map<std::string, const ComponentType*, std::less<>>& Registry() {
    static std::map<std::string, const ComponentType*, std::less<>> registry;
    return registry;
}
}  // namespace

std::string ReadableTypeName(const std::type_info& info) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : info.name();
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    std::lock_guard lock(registryMutex);
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

void ComponentRegistry::Add(const ComponentType& type) {
    std::lock_guard lock(registryMutex);
    Registry()[type.name] = &type;
}

}  // namespace engine
