#include "app/visuals/StarsGenerator.h"

#include <stdexcept>

#include "app/visuals/BillboardGenerator.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/Texture2D.h"

namespace app {

void StarsGenerator::Fields(engine::FieldVisitor& v) {
    v("Stars", Stars);
    v("ColorSpectrum", ColorSpectrum);
    v("Radius", Radius);
    v("Regenerate", Regenerate);
}

void StarsGenerator::OnCreate() {
    Build();
}

void StarsGenerator::OnTick() {
    if (!Regenerate) return;
    Build();
    Regenerate = false;
}

void StarsGenerator::Build() {
    if (!ColorSpectrum)
        throw std::runtime_error("StarsGenerator on \"" + GetNode().Name() +
                                 "\" has no ColorSpectrum to colour its stars from");
    generator = &BillboardGenerator::Beside(*this, "StarsGenerator");
    generator->Billboards = Stars;
    generator->Distribution = BillboardGenerator::DistributionType::Sphere;
    generator->DistanceRange = Radius;
    generator->ColorGenerator = [this] {
        return ColorSpectrum->GetPixelBilinear(engine::Random::Value(), 0.5f);
    };
    generator->Assign(generator->Generate());
}

}  // namespace app
