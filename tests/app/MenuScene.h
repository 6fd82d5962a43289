#pragma once
// The menu scene in code, as the experience needs it: the viewer's rig, the gaze menu with its items, the
// flow controller with its music and the narration. The experience scene "Scale" is the file
// scenes/Scale.json beside this header, loaded by the flow as it would load the real one.
#include <memory>
#include <string>
#include <vector>

#include "AppTestWorld.h"
#include "app/AppComponents.h"
#include "app/flow/ScalerDemoInit.h"
#include "app/player/MenuController.h"
#include "app/player/PlayerController.h"
#include "app/player/VeskMenuItem.h"
#include "app/scale/NarrationController.h"
#include "app/scale/ScalerController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Assets.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace app::testing {

constexpr uint32_t kMenuLayers = 0x1;
constexpr uint32_t kScaleLayers = 0x6;

// A silent clip of the given length (a low sample rate keeps it small).
inline std::shared_ptr<engine::AudioClip> Clip(float seconds) {
    constexpr int kRate = 200;
    return std::make_shared<engine::AudioClip>(std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f),
                                               1, kRate);
}

// A narration clip: its length, its start and end magnitude and the pause after it.
struct NarrationClip {
    float seconds;
    float from;
    float to;
    float pause;
};

inline std::shared_ptr<engine::Material> MaterialWith(const char* name, float value) {
    auto m = std::make_shared<engine::Material>();
    m->SetFloat(name, value);
    return m;
}

class MenuScene : public AppTestWorld {
  protected:
    MenuScene() {
        RegisterAppComponents();
        world->Get<engine::Assets>().SetRoots(
            {TENFOLD_SOURCE_DIR "/tests/app", TENFOLD_SOURCE_DIR "/content"});
        world->Scenes().SetThreaded(false);
    }

    // Builds the menu scene in one creation batch, as a scene load would. `withFlow` adds the flow
    // controller, which starts the menu music and needs the other controllers.
    void BuildMenuScene(const std::vector<NarrationClip>& clips, bool withFlow = true) {
        world->BeginCreationBatch();
        BuildRig();
        BuildMenu();
        BuildNarration(clips);
        if (withFlow) BuildFlow();
        world->EndCreationBatch();
    }

    void BuildRig() {
        engine::Node& rig = world->CreateNode("Rig");
        head = &world->CreateNode("Head", &rig);
        head->SetTag("MainCamera");
        camera = head->AddComponent<engine::Camera>();
        overlay = &world->CreateNode("Fade Overlay", head);
        player = rig.AddComponent<PlayerController>();
        player->LookdirectionSource = head;
        player->LookcenterSource = head;
        player->OnSeeMenu = kMenuLayers;
        player->OnSeeScale = kScaleLayers;
        player->BlackFadeObject = overlay;
        player->BlackFadeMaterial = fadeMaterial;
    }

    void BuildMenu() {
        engine::Node& root = world->CreateNode("Menu");
        graphics = &world->CreateNode("Menu Graphics", &root);
        loadingBar = &world->CreateNode("Loading Bar", &root);
        loadingBar->SetLocalPosition({0, -2, 4});
        loadingBar->SetLocalScale({2, 0.1f, 0.1f});
        cursor = &world->CreateNode("Cursor", &root);
        cursorRing = &world->CreateNode("Cursor Ring", &root);
        exitInfo = &world->CreateNode("Exit Info", &root);

        menu = root.AddComponent<MenuController>();
        menu->ExitInfo = exitInfo;
        menu->ColorGradientMaterials = {gradientMaterial};
        menu->CheckedMaterial = checkedMaterial;
        menu->UncheckedMaterial = uncheckedMaterial;
        menu->LoadingMaterials = {loadingMaterial};
        menu->LoadingBar = loadingBar;
        menu->MenuGraphics = graphics;
        menu->SwitchToFreeformCheckbox = Checkbox("Freeform Checkbox");
        menu->MetricCheckbox = Checkbox("Metric Checkbox");
        menu->ImperialCheckbox = Checkbox("Imperial Checkbox");
        menu->MusicOnlyCheckbox = Checkbox("Music Checkbox");
        menu->MenuItemHighlightSound = highlightSound;
        menu->MenuItemPressSounds = {pressSound};
        menu->Cursor = cursor;
        menu->CursorMaterial = cursorMaterial;
        menu->CursorProgressObject = cursorRing;
        menu->CursorProgressMaterial = ringMaterial;
        menu->MenuCubesMaterial = cubesMaterial;
        menu->SkyboxMaterial = skyboxMaterial;
        menu->FogParticleMaterial = fogMaterial;

        using Type = VeskMenuItem::ItemType;
        Item("Narrated", Type::RunNarrativeExperience, {-3, 0, 4});
        Item("Freeform", Type::RunFreeformMode, {-1.5f, 0, 4});
        Item("Label", Type::LABEL_NONINTERACTIVE, {0, 0, 4});
        Item("FreeformOnEnd", Type::SwitchToFreeformOnEnd, {-3, -1.5f, 4});
        Item("Metric", Type::SwitchToMetric, {-1.5f, -1.5f, 4});
        Item("Imperial", Type::SwitchToImperial, {0, -1.5f, 4});
        Item("MusicOnly", Type::MusicOnly, {1.5f, -1.5f, 4});
        // A collider that is no menu item, right in front of the "Label" item's neighbour.
        engine::Node& plain = world->CreateNode("Plain", graphics);
        plain.SetPosition({1.5f, 0, 4});
        plain.AddComponent<engine::BoxCollider>();
    }

    void BuildNarration(const std::vector<NarrationClip>& clips) {
        engine::Node& node = world->CreateNode("Narration");
        narrationAudio = node.AddComponent<engine::AudioSource>();
        narrationAudio->playOnAwake = false;
        narrationAudio->volume = 0.8f;
        narration = node.AddComponent<NarrationController>();
        for (const NarrationClip& c : clips) {
            narration->NarrationClips.push_back(Clip(c.seconds));
            narration->FromToEndPause.emplace_back(c.from, c.to, c.pause);
            narration->RemapCurves.push_back(engine::AnimationCurve::Linear(0, 0, 1, 1));
        }
    }

    void BuildFlow() {
        engine::Node& node = world->CreateNode("Flow");
        backgroundMusic = node.AddComponent<engine::AudioSource>();
        backgroundMusic->playOnAwake = false;
        backgroundMusic->loop = true;
        backgroundMusic->volume = 0;
        backgroundMusic->clip = Clip(5);
        narrationMusic = node.AddComponent<engine::AudioSource>();
        narrationMusic->playOnAwake = false;
        narrationMusic->clip = Clip(100);
        flow = node.AddComponent<ScalerDemoInit>();
        flow->BackgroundMusic = backgroundMusic;
        flow->NarrationMusic = narrationMusic;
    }

    engine::MeshRenderer* Checkbox(const char* name) {
        engine::Node& n = world->CreateNode(name, graphics);
        return n.AddComponent<engine::MeshRenderer>();
    }

    void Item(const char* name, VeskMenuItem::ItemType type, engine::Vec3 position) {
        engine::Node& n = world->CreateNode(name, graphics);
        n.SetTag("MenuItem");
        n.SetPosition(position);
        n.AddComponent<engine::BoxCollider>();
        n.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(MaterialWith("_GlowBoost", 0.5f));
        n.AddComponent<VeskMenuItem>()->Type = type;
    }

    VeskMenuItem& ItemNamed(const char* name) const {
        return *world->FindNode(name)->GetComponent<VeskMenuItem>();
    }

    // ---- driving the viewer ----
    void LookAt(engine::Vec3 target) { head->SetRotation(engine::LookRotation(target - head->Position())); }
    void LookAt(const char* node) { LookAt(world->FindNode(node)->Position()); }
    void LookAway() { LookAt(engine::Vec3(0, 10, -1)); }
    engine::Input& Keys() { return world->Get<engine::Input>(); }
    void Tap() {
        Keys().SetMouseButton(0, true);
        Frames(1);
        Keys().SetMouseButton(0, false);
        Frames(1);
    }
    void PressBack(int heldFrames) {
        Keys().SetKey(engine::Key::Escape, true);
        Frames(heldFrames);
        Keys().SetKey(engine::Key::Escape, false);
        Frames(1);
    }
    // Gazes at an item long enough to have it highlighted, then taps.
    void Choose(const char* item) {
        LookAt(item);
        Frames(2);
        Tap();
    }

    // The number of voices the mixer has started on a clip and still holds it for.
    static long VoicesOn(const std::shared_ptr<engine::AudioClip>& clip, long ownReferences) {
        return clip.use_count() - ownReferences;
    }

    bool SceneLoaded(const char* name) const { return world->FindScene(name) != nullptr; }
    float BlackFade() const { return fadeMaterial->GetFloat("_Fade"); }
    float WhiteFade() const { return fadeMaterial->GetFloat("_White"); }

    std::shared_ptr<engine::Material> fadeMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> gradientMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> checkedMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> uncheckedMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> loadingMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> cursorMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> ringMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> cubesMaterial = MaterialWith("_Fade", 0.8f);
    std::shared_ptr<engine::Material> skyboxMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> fogMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<engine::AudioClip> highlightSound = Clip(60);
    std::shared_ptr<engine::AudioClip> pressSound = Clip(60);

    engine::Node* head = nullptr;
    engine::Node* overlay = nullptr;
    engine::Node* graphics = nullptr;
    engine::Node* loadingBar = nullptr;
    engine::Node* cursor = nullptr;
    engine::Node* cursorRing = nullptr;
    engine::Node* exitInfo = nullptr;
    engine::Camera* camera = nullptr;
    PlayerController* player = nullptr;
    MenuController* menu = nullptr;
    NarrationController* narration = nullptr;
    engine::AudioSource* narrationAudio = nullptr;
    ScalerDemoInit* flow = nullptr;
    engine::AudioSource* backgroundMusic = nullptr;
    engine::AudioSource* narrationMusic = nullptr;
};

}  // namespace app::testing
