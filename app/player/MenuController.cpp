#include "app/player/MenuController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/flow/ScalerDemoInit.h"
#include "app/player/PlayerController.h"
#include "app/player/SettingsManager.h"
#include "app/player/VeskMenuItem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/HSBColor.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/headset/Headset.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyId.h"

namespace app {

namespace {
const engine::PropertyId kFade{"_Fade"};
const engine::PropertyId kGlowBoost{"_GlowBoost"};
const engine::PropertyId kCircleLerp{"_CircleLerp"};
const engine::PropertyId kColor0{"_Color0"};
const engine::PropertyId kColor1{"_Color1"};

using engine::Key;

constexpr float kLongPressSeconds = 0.75f;
constexpr float kGradientTurnSeconds = 50;
constexpr float kCursorDistance = 3.5f;
constexpr float kCursorFullConeDegrees = 25;
constexpr float kCursorFadeDegrees = 10;
constexpr float kSkyboxShownFade = 0.7f;

float DegreesBetween(engine::Vec3 a, engine::Vec3 b) {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths == 0) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

bool PressedThisFrame() {
    return engine::Input::GetMouseButtonDown(0) || engine::Input::GetKeyDown(Key::Space) ||
           engine::Input::GetJoystickButtonDown(0);
}

void Check(engine::MeshRenderer& box, bool ticked, const MenuController& menu) {
    box.SetSharedMaterial(ticked ? menu.CheckedMaterial : menu.UncheckedMaterial);
}
}  // namespace

void MenuController::Deactivate() {
    current->MenuGraphics->SetActive(false);
}

void MenuController::ReActivate() {
    current->MenuGraphics->SetActive(true);
    menuActive = true;
}

void MenuController::Fields(engine::FieldVisitor& v) {
    v.Required("ExitInfo", ExitInfo);
    v.Required("ColorGradientMaterials", ColorGradientMaterials);
    v.Required("CheckedMaterial", CheckedMaterial);
    v.Required("UncheckedMaterial", UncheckedMaterial);
    v.Required("LoadingMaterials", LoadingMaterials);
    v.Required("LoadingBar", LoadingBar);
    v.Required("MenuGraphics", MenuGraphics);
    v.Required("SwitchToFreeformCheckbox", SwitchToFreeformCheckbox);
    v.Required("MetricCheckbox", MetricCheckbox);
    v.Required("ImperialCheckbox", ImperialCheckbox);
    v.Required("MusicOnlyCheckbox", MusicOnlyCheckbox);
    v.Required("MenuItemHighlightSound", MenuItemHighlightSound);
    v.Required("MenuItemPressSounds", MenuItemPressSounds);
    v.Required("Cursor", Cursor);
    v.Required("CursorMaterial", CursorMaterial);
    v.Required("CursorProgressObject", CursorProgressObject);
    v.Required("CursorProgressMaterial", CursorProgressMaterial);
    v.Required("MenuCubesMaterial", MenuCubesMaterial);
    v.Required("SkyboxMaterial", SkyboxMaterial);
    v.Required("FogParticleMaterial", FogParticleMaterial);
}

void MenuController::OnCreate() {
    current = this;
    loadingBarRestPosition = LoadingBar->LocalPosition();
    loadingBarFullScale = LoadingBar->LocalScale();
    ExitInfo->SetActive(false);
    menuCubesNormalFade = MenuCubesMaterial->GetFloat(kFade);
}

void MenuController::OnStart() {
    menuActive = true;
}

void MenuController::OnTick() {
    if (engine::Input::GetKeyDown(Key::Return) || engine::Input::GetKeyDown(Key::KeypadEnter))
        engine::Headset::Recenter();

    // Two hues a quarter turn apart, going once round the wheel every 50 seconds.
    const float h0 = engine::Repeat(engine::Time::SinceStart() / kGradientTurnSeconds, 1);
    const float h1 = engine::Repeat(h0 - 0.25f, 1);
    const engine::Color c0 = engine::HSBColor{h0, 0.7f, 1, 1}.ToColor();
    const engine::Color c1 = engine::HSBColor{h1, 0.7f, 1, 1}.ToColor();
    for (const auto& material : ColorGradientMaterials) {
        material->SetColor(kColor0, c0);
        material->SetColor(kColor1, c1);
    }
}

void MenuController::OnLateTick() {
    const float dt = engine::Time::DeltaTime();
    StepBackButton(dt);
    if (menuActive) HandleGaze();
    StepFades(dt);
    PlaceLoadingBar();
    PlaceCursor();
    ShowSettings();
}

void MenuController::StepBackButton(float dt) {
    if (engine::Input::GetKeyDown(Key::Escape) || engine::Input::GetKeyUp(Key::Escape)) backTimeout = 0;
    if (engine::Input::GetKey(Key::Escape) && backTimeout >= 0) {
        backTimeout += dt / kLongPressSeconds;
        if (backTimeout >= 1) {
            // Nothing held across the platform's screen may act when the viewer comes back.
            engine::Input::ResetInputAxes();
            backTimeout = -1;
            engine::Headset::ShowGlobalMenu();
        }
    }
    CursorProgress(backTimeout);
    BackDownTime = backTimeout;
}

void MenuController::HandleGaze() {
    if (engine::Input::GetKeyUp(Key::Escape)) engine::Headset::ShowQuitConfirmation();

    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(PlayerController::LookSourceCenter(), PlayerController::LookDirection(),
                                  std::numeric_limits<float>::infinity(), hit)) {
        lastMenuItem = nullptr;
        return;
    }
    if (!hit.node->CompareTag("MenuItem")) return;
    // A tagged collider with no item above it is treated like any other collider.
    VeskMenuItem* item = hit.node->GetComponentInParent<VeskMenuItem>();
    if (!item) return;

    item->Highlighted = true;
    const bool pressed = PressedThisFrame();
    if (item != lastMenuItem.Get()) {
        // The gaze has only just arrived: a tap in this very frame was not aimed at this item.
        engine::AudioSource::PlayClipAtPoint(MenuItemHighlightSound, PlayerController::LookSourceCenter());
    } else if (pressed) {
        PressItem(*item);
    }
    lastMenuItem = item;
}

void MenuController::PressItem(VeskMenuItem& item) {
    if (!MenuItemPressSounds.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(MenuItemPressSounds.size()));
        engine::AudioSource::PlayClipAtPoint(MenuItemPressSounds[static_cast<size_t>(pick)],
                                             PlayerController::LookSourceCenter());
    }
    item.Press();
    using Type = VeskMenuItem::ItemType;
    switch (item.Type) {
        case Type::RunNarrativeExperience:
            menuActive = false;
            ScalerDemoInit::StartDemo(true);
            break;
        case Type::RunFreeformMode:
            menuActive = false;
            ScalerDemoInit::StartDemo(false);
            break;
        case Type::SwitchToFreeformOnEnd:
            SettingsManager::AutoSwitchToFreeform(!SettingsManager::AutoSwitchToFreeform());
            break;
        case Type::SwitchToMetric:
            SettingsManager::ActiveUnitSystem(UnitSystem::Metric);
            break;
        case Type::SwitchToImperial:
            SettingsManager::ActiveUnitSystem(UnitSystem::Imperial);
            break;
        case Type::MusicOnly:
            SettingsManager::MusicOnly(!SettingsManager::MusicOnly());
            break;
        default:
            break;
    }
}

void MenuController::StepFades(float dt) {
    cursorFade = engine::Clamp01(cursorFade + dt * (menuActive ? 1.0f : -1.0f));
    // The loading visuals come in only once the cursor and the surroundings have gone.
    loadingFade = cursorFade == 0 ? engine::Clamp01(loadingFade + dt) : 0.0f;

    const float pulse = 0.8f + 0.4f * engine::Clamp01(std::sin(engine::Time::SinceStart()));
    for (const auto& material : LoadingMaterials)
        material->SetFloat(kGlowBoost, 2 * loadingFade * pulse);
    MenuCubesMaterial->SetFloat(kFade, menuCubesNormalFade * (1 - loadingFade));
}

void MenuController::PlaceLoadingBar() {
    const float p = engine::Clamp01(LoadingProgress);
    const engine::Vec3 full = loadingBarFullScale;
    LoadingBar->SetLocalScale({p * full.x, full.y, full.z});
    // Shift the shortened bar so that its left end stays where the full bar's is.
    LoadingBar->SetLocalPosition(loadingBarRestPosition -
                                 engine::Vec3(1, 0, 0) * 0.5f * (full.x - p * full.x));
}

void MenuController::PlaceCursor() {
    const engine::Vec3 direction = PlayerController::LookDirection();
    Cursor->SetPosition(PlayerController::LookSourceCenter() + kCursorDistance * direction);
    Cursor->SetRotation(engine::LookRotation(direction, engine::Vec3(0, 1, 0)));

    // Visible while the gaze stays near the menu's forward direction.
    const float offAxis = DegreesBetween(engine::Vec3(0, 0, 1), direction);
    const float cone = 1 - engine::Clamp01((offAxis - kCursorFullConeDegrees) / kCursorFadeDegrees);
    CursorMaterial->SetFloat(kFade, std::min(cursorFade, cone));
    SkyboxMaterial->SetFloat(kFade, kSkyboxShownFade * cursorFade);
    FogParticleMaterial->SetFloat(kFade, cursorFade);

    CursorProgressObject->SetPosition(Cursor->Position());
    CursorProgressObject->SetRotation(Cursor->Rotation());
}

void MenuController::ShowSettings() {
    const bool metric = SettingsManager::ActiveUnitSystem() == UnitSystem::Metric;
    Check(*SwitchToFreeformCheckbox, SettingsManager::AutoSwitchToFreeform(), *this);
    Check(*MetricCheckbox, metric, *this);
    Check(*ImperialCheckbox, !metric, *this);
    Check(*MusicOnlyCheckbox, SettingsManager::MusicOnly(), *this);
}

void MenuController::CursorProgress(float value) {
    CursorProgressMaterial->SetFloat(kCircleLerp, engine::Clamp01(value));
}

void MenuController::OnFocusChanged(bool) {
    // A key held while the platform's own screens were up must not act when the app resumes.
    engine::Input::ResetInputAxes();
}

void MenuController::OnDestroy() {
    SkyboxMaterial->SetFloat(kFade, kSkyboxShownFade);
    FogParticleMaterial->SetFloat(kFade, 1);
}

}  // namespace app
