#pragma once
// A cloud of glowing points in a shell around its node, built once at creation into the node's mesh
// holder for the billboard particle shader: each point is four corners at its centre that the shader
// spreads towards the camera. The points are drawn from the shared random source, so a run's --seed fixes
// the cloud. The scale controller fades the cloud by distance through its material during the narration.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Types.h"

namespace app {

class PointCloud : public engine::Component {
  public:
    int Count = 1500;
    float InnerRadius = 4;  // scene units from the node
    float OuterRadius = 60;
    // Each point takes a colour between these two.
    engine::Color ColorA{0.65f, 0.8f, 1, 1};
    engine::Color ColorB{1, 0.85f, 0.65f, 1};
    // The points show one cell of a square texture atlas of AtlasSize × AtlasSize cells, numbered from the
    // bottom left along the rows.
    int AtlasSize = 1;
    int AtlasCell = 0;

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
};

}  // namespace app
