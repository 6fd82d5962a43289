#include "app/visuals/ScaleMeterGenerator.h"

#include "app/scale/ScalerObjectInfo.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "quantities/Distance.h"
#include "quantities/Mensura.h"

namespace app {

namespace {

// Plurals that do not end in a plain "s".
struct Irregular {
    std::string_view plural;
    std::string_view singular;
};
constexpr Irregular kIrregularPlurals[] = {{"feet", "foot"}};

}  // namespace

std::string ScaleMeterGenerator::SingularLabel(std::string_view label) {
    for (const Irregular& word : kIrregularPlurals)
        if (label.ends_with(word.plural))
            return std::string(label.substr(0, label.size() - word.plural.size())).append(word.singular);
    if (label.ends_with('s')) label.remove_suffix(1);
    return std::string(label);
}

void ScaleMeterGenerator::Fields(engine::FieldVisitor& v) {
    v("Template", Template);
}

// A missing template is an authoring error: nothing is made.
void ScaleMeterGenerator::OnCreate() {
    for (const Mensurae::Unit<Mensurae::Distance>* unit : Mensurae::Mensura::GetUnits<Mensurae::Distance>()) {
        if (!Template) return;
        engine::Node& copy = GetWorld().Instantiate(Template->GetNode(), Template->GetNode().Parent());
        // The template waits inactive in the scene, so that it is not arranged itself.
        copy.SetActive(true);
        auto& info = *copy.GetComponent<ScalerObjectInfo>();
        // One unit in single precision: the "#" format still prints it as 1.
        const double metres = static_cast<double>(static_cast<float>(unit->Ratio()));
        info.Scale = metres;
        info.Name = SingularLabel(
            Mensurae::Mensura::FormatAs(Mensurae::Distance(metres), *unit, "#", true, std::nullopt));
        // The arrangement puts the wrapped model upright again, so the turn goes onto the model's own first
        // child, the stick, and survives it.
        engine::Node& stick = copy.ChildCount() > 0 ? *copy.Child(0) : copy;
        stick.SetRotation(engine::LookRotation(engine::Random::OnUnitSphere()));
    }
}

}  // namespace app
