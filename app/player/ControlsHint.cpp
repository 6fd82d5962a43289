#include "app/player/ControlsHint.h"

#include "engine/core/Node.h"
#include "engine/input/Input.h"

namespace app {

void ControlsHint::OnStart() {
    if (!engine::Input::PointerAims()) GetNode().SetActive(false);
}

void ControlsHint::OnTick() {
    if (engine::Input::AnyInputDown()) GetNode().SetActive(false);
}

}  // namespace app
