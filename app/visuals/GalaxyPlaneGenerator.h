#pragma once
// A curved band of randomly coloured billboards: the disc of our own galaxy seen edge-on from inside it.
// Each centre takes x across [-0.5, 0.5] and y across [-Height/2, Height/2]; its depth is a weighted sum of
// y and x raised to Power, so the band bends towards or away from the viewer, plus a small random jitter.
// Built once in the creation hook by the BillboardGenerator on the same node (Distribution Function).
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Types.h"

namespace app {

class BillboardGenerator;

class GalaxyPlaneGenerator : public engine::Component {
  public:
    float Height = 0.4f;
    float DepthMul = 0.2f;       // weight of y in the depth
    float HorizontalMul = 0.1f;  // weight of x in the depth
    bool MiddleIsFront = false;  // weigh |y| and |x| instead, so the band bends away on both sides
    bool Regenerate = false;
    float PositionRandomization = 0.01f;
    float Power = 1;  // applied to the depth; see DepthPower for negative depths

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTick() override;

    // The centre of one billboard, drawing y, x and the jitter from the shared random source.
    engine::Vec3 NextPosition() const;

  private:
    void Build();

    BillboardGenerator* generator = nullptr;
};

}  // namespace app
