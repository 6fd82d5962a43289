#pragma once
// Run-time description of a component class: its scene-file name, a factory and the hooks it overrides.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    uint32_t hooks = 0;
};

std::string ReadableTypeName(const std::type_info& info);

template <class T>
const ComponentType& ComponentTypeOf() {
    static ComponentType type{ReadableTypeName(typeid(T)), [] { return std::make_unique<T>(); },
                              HookMaskOf<T>()};
    return type;
}

// The classes scene files may name. Engine classes and app classes register once at program start.
class ComponentRegistry {
  public:
    template <class T>
    static void Register(std::string_view name) {
        auto& type = const_cast<ComponentType&>(ComponentTypeOf<T>());
        type.name = std::string(name);
        Add(type);
    }
    static const ComponentType* Find(std::string_view name);

  private:
    static void Add(const ComponentType& type);
};

}  // namespace engine
