#include "app/visuals/OrbitBody.h"

#include <cmath>

#include "app/visuals/OrbitController.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace app {

void OrbitBody::Fields(engine::FieldVisitor& v) {
    v("Controller", Controller);
    v("OrbitCircle", OrbitCircle);
    v("RelativeSize", RelativeSize);
    v("RelativeDistance", RelativeDistance);
    v("RelativeTime", RelativeTime);
}

void OrbitBody::OnTick() {
    if (!Controller) return;
    engine::Node& node = GetNode();
    engine::Node& centre = Controller->GetNode();
    if (node.Parent() != &centre) node.SetParent(&centre, false);
    // Dividing by a RelativeTime of 0 would give an infinite angle and a NaN position.
    const float theta =
        RelativeTime != 0 ? engine::Time::SinceStart() * Controller->TimeRef / RelativeTime : 0.0f;
    const float radius = RelativeDistance * Controller->OrbitRef;
    node.SetLocalPosition(engine::Vec3(std::sin(theta), 0, std::cos(theta)) * radius);
    node.SetLocalScale(engine::Vec3(1) * (RelativeSize * Controller->SizeRef));
    if (OrbitCircle) OrbitCircle->SetLocalScale(engine::Vec3(radius));
}

}  // namespace app
