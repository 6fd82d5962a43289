#pragma once
// The flow between the menu and the journey. It lives in the menu scene for the whole run: it prepares the
// headset and starts the menu music, starts the narrated journey or freeform mode on the menu's request
// (loading the experience scene "Scale" in the background the first time and hiding the switch behind a
// fade to black), and brings the viewer back to the menu behind a fade of view and sound.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace engine {
class AudioSource;
}

namespace app {

class ScaleDemoSetup;
class ScalerController;

class ScalerDemoInit : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> BackgroundMusic;
    engine::Ref<engine::AudioSource> NarrationMusic;

    // The narrated journey (true) or freeform mode (false). The menu stops taking input before it asks, so a
    // second switch cannot be asked for while one runs.
    static void StartDemo(bool narrative);
    // Ignored while a return runs or the menu is active. A switch to the journey still under way ends where
    // it stands. Without a flow controller (the experience scene started on its own) the menu scene is
    // loaded.
    static void ReturnToMenu();
    // Fades the menu music out (fadeoff) or in to half volume over `time` seconds, after any running fade.
    static void FadeInBackgroundMusic(bool fadeoff, float time);
    // A flow controller has been created; without one the experience scene sets itself up.
    static bool InitPresent() { return initPresent; }

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;

  private:
    friend struct AppTrace;
    friend void ResetSharedState();

    engine::Task FadeBackgroundMusic(bool fadeoff, float time);
    engine::Task SwitchToDemo(bool narrative);
    bool Overtaken(uint32_t run) const { return run != switchRun; }
    template <class Condition>
    engine::Task UntilOrOvertaken(uint32_t run, Condition done);
    void BeginLoading(bool narrative, bool musicOnly);
    void AdoptLoadedExperience();
    static void OpenMenuScene();
    void EnterDemo(bool narrative);
    void RevealFreeform();
    void RevealNarration();
    engine::Task LoadingNarration(uint32_t run);
    engine::Task LoadDemo();
    engine::Task SwitchToMenu();
    engine::Task RampListenerVolume(bool up);

    static inline engine::Ref<ScalerDemoInit> current;
    static inline bool returningToMenu = false;
    static inline bool initPresent = false;
    static inline bool menuSceneRequested = false;

    engine::Ref<ScaleDemoSetup> scaleDemoSetup;
    engine::Ref<ScalerController> scalerController;
    bool demoIsLoaded = false;
    bool fadingMusicInProgress = false;
    bool canActivateDemoScene = false;
    bool loadIsPrepared = false;
    bool loadingProgressDirect = false;
    bool loadStarted = false;
    // From the menu's request until the journey is revealed or a return to the menu; what the trace reports
    // as loading.
    bool switchingToDemo = false;
    // Counts the switches to the journey and the returns to the menu: a switch whose number is no longer
    // the latest has been overtaken by a return and must not reveal the journey.
    uint32_t switchRun = 0;
};

}  // namespace app
