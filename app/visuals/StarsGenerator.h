#pragma once
// A ball of stars coloured from a spectrum strip: the BillboardGenerator on the same node places Stars
// billboards in the ball of Radius (this driver sets its count, distribution and range) and each star
// takes the strip's colour at a random point along its middle row.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace engine {
class Texture2D;
}

namespace app {

class BillboardGenerator;

class StarsGenerator : public engine::Component {
  public:
    int32_t Stars = 1000;
    std::shared_ptr<engine::Texture2D> ColorSpectrum;  // required; a horizontal strip of star colours
    float Radius = 200;
    bool Regenerate = false;

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTick() override;

  private:
    void Build();

    BillboardGenerator* generator = nullptr;
};

}  // namespace app
