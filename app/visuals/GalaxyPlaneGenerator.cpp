#include "app/visuals/GalaxyPlaneGenerator.h"

#include <cmath>

#include "app/visuals/BillboardGenerator.h"
#include "engine/core/Random.h"

namespace app {

namespace {

// A random colour within 0.5 of mid-grey.
engine::Color RandomColour() {
    const engine::Vec3 q = engine::Random::InsideUnitSphere();
    return {(q.x + 1) / 2, (q.y + 1) / 2, (q.z + 1) / 2, 1};
}

// d raised to the power; a negative d with a fractional power, which has no real power, keeps its sign and
// raises its size instead, so the band stays one smooth curve and no centre is NaN.
float DepthPower(float d, float power) {
    if (d < 0 && power != std::trunc(power)) return -std::pow(-d, power);
    return std::pow(d, power);
}

}  // namespace

void GalaxyPlaneGenerator::Fields(engine::FieldVisitor& v) {
    v("Height", Height);
    v("DepthMul", DepthMul);
    v("HorizontalMul", HorizontalMul);
    v("MiddleIsFront", MiddleIsFront);
    v("Regenerate", Regenerate);
    v("PositionRandomization", PositionRandomization);
    v("Power", Power);
}

void GalaxyPlaneGenerator::OnCreate() {
    Build();
}

void GalaxyPlaneGenerator::OnTick() {
    if (!Regenerate) return;
    Build();
    Regenerate = false;
}

void GalaxyPlaneGenerator::Build() {
    generator = &BillboardGenerator::Beside(*this, "GalaxyPlaneGenerator");
    generator->PositionGenerator = [this] { return NextPosition(); };
    generator->ColorGenerator = RandomColour;
    generator->NextParticle = [] {};
    generator->Assign(generator->Generate());
}

engine::Vec3 GalaxyPlaneGenerator::NextPosition() const {
    const float y = engine::Random::Range(-Height, Height) * 0.5f;
    const float x = engine::Random::Range(-0.5f, 0.5f);
    const float d = MiddleIsFront ? std::abs(y) * DepthMul + std::abs(x) * HorizontalMul
                                  : y * DepthMul + x * HorizontalMul;
    const float z = DepthPower(d, Power);
    return engine::Vec3(x, y, z) + PositionRandomization * engine::Random::InsideUnitSphere();
}

}  // namespace app
