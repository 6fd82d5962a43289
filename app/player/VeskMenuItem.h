#pragma once
// One item of the gaze menu. It leans towards the viewer while the gaze rests on it, flashes when pressed
// and lets its glow die away once the menu is left. What a press does is the menu controller's business.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {
class MeshRenderer;
}

namespace app {

class VeskMenuItem : public engine::Component {
  public:
    enum class ItemType : int32_t {
        LABEL_NONINTERACTIVE,
        RunNarrativeExperience,
        RunFreeformMode,
        SwitchToFreeformOnEnd,
        SwitchToMetric,
        SwitchToImperial,
        MusicOnly,
    };

    ItemType Type = ItemType::LABEL_NONINTERACTIVE;
    // Set by the menu while the gaze rests on the item; the item clears it after reading it.
    bool Highlighted = false;

    // The press flash: four times the resting glow, decaying back.
    void Press();
    // How far the highlight has risen, 0..1; a label is always at 1.
    float HighlightLevel() const { return highlightLerp; }

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTick() override;
    void OnDestroy() override;

  private:
    void StepHighlight(float dt);

    float highlightLerp = 0;
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Vec3 origPos{0, 0, 0};
    float glowRestLevel = 0;
    float glowLevel = 0;
};

}  // namespace app

template <>
struct engine::EnumNames<app::VeskMenuItem::ItemType> {
    static constexpr std::string_view names[] = {
        "LABEL_NONINTERACTIVE", "RunNarrativeExperience", "RunFreeformMode", "SwitchToFreeformOnEnd",
        "SwitchToMetric",       "SwitchToImperial",       "MusicOnly"};
    static constexpr bool present = true;
};
