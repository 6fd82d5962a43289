#pragma once
// White billboards drifting round the menu: the BillboardGenerator on the same node places them from its
// own distribution (with Function every one sits at the node's origin) and this driver makes them white.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Types.h"

namespace app {

class BillboardGenerator;

class MenuParticleGenerator : public engine::Component {
  public:
    bool Regenerate = false;

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTick() override;

  private:
    void Build();

    BillboardGenerator* generator = nullptr;
    engine::Vec3 partPosition{0, 0, 0};  // never written: the Function placement is the origin
};

}  // namespace app
