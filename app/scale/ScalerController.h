#pragma once
// Owns the one number the journey turns on: the scale magnitude, the base-10 logarithm of the viewed scale
// in metres. Each frame it advances the magnitude from whoever drives it (the viewer, the narration or a
// frame task), sounds the viewer's changes, plays the narration's visual cues, handles the back key and
// cycles two tint colours. When the narration ends it hands the scale to the viewer or returns to the menu.
#include <cstdint>
#include <memory>

#include "engine/audio/MixerAsset.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Types.h"
#include "engine/input/Input.h"

namespace engine {
class AudioSource;
class Material;
class MeshRenderer;
}  // namespace engine

namespace app {

class LogoAnimation;

class ScalerController : public engine::Component {
  public:
    // Who drives the scale magnitude.
    enum class ControlSource : int32_t { User, Narration, Code };

    engine::Ref<engine::MeshRenderer> AbstractParticleRenderer;
    engine::Ref<LogoAnimation> LogoAnim;
    engine::Ref<engine::AudioSource> ScaleBlip;
    engine::Ref<engine::AudioSource> ScaleTick;
    engine::MixerAssetGroup ScaleSoundGroup;
    float ScaleMagnitude = 1;
    float MagnitudeCutoff = 6;

    static inline ControlSource ScaleSource = ControlSource::User;
    // Frame ticks run since start; the scaler objects stagger their work on it.
    static int32_t Frame() { return frame; }
    static ScalerController* Current() { return current; }
    static engine::Color TintColor() { return tintColor; }
    static engine::Color TintColorBright() { return tintColorBright; }

    // The viewed scale in metres: 10 to the scale magnitude.
    float Scale() const;

    // Called by the flow as a journey begins: no closing logo is left over from an earlier run.
    void PrepareForStart();
    // Called by the flow on its way back to the menu: the glide to one metre, or the wait before the return
    // at the end of a narration, ends here, so the menu never hands the scale to the viewer.
    void StopEndOfNarration();

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTick() override;

  private:
    friend void ResetSharedState();

    void FollowNarration();
    void PlayClipCues();
    void FollowUser(float dt);
    void SoundChange(float change);
    void CycleTints();
    engine::Task SwitchToFreeform();
    engine::Task SwitchToMenu();

    static inline engine::Ref<ScalerController> current;
    static inline int32_t frame = 0;
    static inline engine::Color tintColor;
    static inline engine::Color tintColorBright;

    engine::Vec3 lastMousePos{0, 0, 0};
    float scaleChangeAccumulate = 0;
    engine::AxisId verticalAxis;
    engine::AxisId scrollAxis;
    int highpassParameter = -1;
    int lowpassParameter = -1;
    std::shared_ptr<engine::Material> particles;  // the particle renderer's own copy
};

}  // namespace app

template <>
struct engine::EnumNames<app::ScalerController::ControlSource> {
    static constexpr std::string_view names[] = {"User", "Narration", "Code"};
    static constexpr bool present = true;
};
