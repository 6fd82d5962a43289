#include "app/AppComponents.h"

#include "engine/core/ComponentType.h"

namespace app {

void RegisterAppComponents() {}

}  // namespace app
