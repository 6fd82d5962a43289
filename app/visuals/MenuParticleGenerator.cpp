#include "app/visuals/MenuParticleGenerator.h"

#include "app/visuals/BillboardGenerator.h"

namespace app {

void MenuParticleGenerator::Fields(engine::FieldVisitor& v) {
    v("Regenerate", Regenerate);
}

void MenuParticleGenerator::OnCreate() {
    Build();
}

void MenuParticleGenerator::OnTick() {
    if (!Regenerate) return;
    Build();
    Regenerate = false;
}

void MenuParticleGenerator::Build() {
    generator = &BillboardGenerator::Beside(*this, "MenuParticleGenerator");
    generator->PositionGenerator = [this] { return partPosition; };
    generator->ColorGenerator = [] { return engine::Color::White(); };
    generator->NextParticle = [] {};
    generator->Assign(generator->Generate());
}

}  // namespace app
