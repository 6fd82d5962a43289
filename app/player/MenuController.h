#pragma once
// The gaze menu: picks the item the head aims at, presses it on a tap, shows the loading bar while the
// experience loads, and watches the headset's back button in every state (hold for the platform's global
// menu, release in the menu for its quit confirmation).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {
class AudioClip;
class Material;
class MeshRenderer;
class Node;
}  // namespace engine

namespace app {

class VeskMenuItem;

class MenuController : public engine::Component {
  public:
    // Written by the flow controller; the bar shows it clamped to 0..1.
    static inline float LoadingProgress = 0;
    // The back button's hold time in units of the long press (0.75 s), −1 after a long press fired until the
    // key next goes down or up. Published at every late tick.
    static inline float BackDownTime = 0;

    // True while the menu takes gaze input.
    static bool MenuActive() { return menuActive; }
    // Hides the menu's content once the experience is ready; the menu stays inactive.
    static void Deactivate();
    // Shows the menu again and lets it take input.
    static void ReActivate();

    engine::Ref<engine::Node> ExitInfo;
    std::vector<std::shared_ptr<engine::Material>> ColorGradientMaterials;
    std::shared_ptr<engine::Material> CheckedMaterial;
    std::shared_ptr<engine::Material> UncheckedMaterial;
    std::vector<std::shared_ptr<engine::Material>> LoadingMaterials;
    engine::Ref<engine::Node> LoadingBar;
    engine::Ref<engine::Node> MenuGraphics;
    engine::Ref<engine::MeshRenderer> SwitchToFreeformCheckbox;
    engine::Ref<engine::MeshRenderer> MetricCheckbox;
    engine::Ref<engine::MeshRenderer> ImperialCheckbox;
    engine::Ref<engine::MeshRenderer> MusicOnlyCheckbox;
    std::shared_ptr<engine::AudioClip> MenuItemHighlightSound;
    std::vector<std::shared_ptr<engine::AudioClip>> MenuItemPressSounds;
    engine::Ref<engine::Node> Cursor;
    std::shared_ptr<engine::Material> CursorMaterial;
    engine::Ref<engine::Node> CursorProgressObject;
    std::shared_ptr<engine::Material> CursorProgressMaterial;
    std::shared_ptr<engine::Material> MenuCubesMaterial;
    std::shared_ptr<engine::Material> SkyboxMaterial;
    std::shared_ptr<engine::Material> FogParticleMaterial;

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    void OnTick() override;
    void OnLateTick() override;
    void OnFocusChanged(bool focused) override;
    void OnDestroy() override;

  private:
    friend struct AppTrace;
    friend void ResetSharedState();

    void StepBackButton(float dt);
    void HandleGaze();
    void PressItem(VeskMenuItem& item);
    void StepFades(float dt);
    void PlaceLoadingBar();
    void PlaceCursor();
    void ShowSettings();
    void CursorProgress(float value);

    static inline bool menuActive = false;
    static inline engine::Ref<MenuController> current;

    engine::Vec3 loadingBarRestPosition{0, 0, 0};
    engine::Vec3 loadingBarFullScale{1, 1, 1};
    float menuCubesNormalFade = 0;
    float backTimeout = 0;
    float cursorFade = 1;
    float loadingFade = 0;
    engine::Ref<VeskMenuItem> lastMenuItem;
};

}  // namespace app
