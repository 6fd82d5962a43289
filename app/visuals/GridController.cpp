#include "app/visuals/GridController.h"

#include "app/scale/ScalerController.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"

namespace app {

namespace {
const engine::PropertyId kTintColor{"_TintColor"};
}  // namespace

void GridController::OnCreate() {
    renderer = GetNode().GetComponent<engine::MeshRenderer>();
}

void GridController::OnLateTick() {
    renderer->Materials().front()->SetColor(kTintColor, ScalerController::TintColor());
}

}  // namespace app
