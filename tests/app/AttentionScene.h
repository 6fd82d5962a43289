#pragma once
// A scene for the reactions to the viewer's attention: one scaler object in the size window, placed at a
// chosen heading around the viewer, with reactions added on a node inside it.
#include <cmath>

#include "ScaleScene.h"
#include "engine/core/Time.h"

namespace app::testing {

// The viewer stands at the origin looking along +z; the object stands 5 units away at a chosen heading.
class AttentionScene : public ScaleScene {
  protected:
    AttentionScene() {
        object = &AddObject("Owl", 1);
        object->Placement.FixedPositionOnly = true;
        object->NoInfo = true;
        Arrange();
        controller->ScaleMagnitude = 1;  // one order of magnitude: inside the default window
    }

    void PlaceAt(float heading) {
        const float h = glm::radians(heading);
        object->FixedPosition = {5 * std::sin(h), 0, 5 * std::cos(h)};
    }

    // On a node inside the object, looking at the object's centre.
    template <class T, class F>
    T& AddBehaviour(F&& fill) {
        engine::Node& node = world->CreateNode("Reaction", &object->GetNode());
        return Create<T>(node, [&](T& b) {
            b.pointOfInterest = &object->GetNode();
            fill(b);
        });
    }

    double Now() const { return engine::Time::SinceStartPrecise(); }

    ScalerObject* object = nullptr;
};

}  // namespace app::testing
