#pragma once
// Opens the run: shows the boot scene for two seconds, then replaces it with the next scene in build order.
#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace app {

class Loader : public engine::Component {
  public:
    void OnStart() override;

  private:
    engine::Task LoadNextScene();
};

}  // namespace app
