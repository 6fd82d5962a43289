#include "app/AppTrace.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/flow/ScalerDemoInit.h"
#include "app/player/MenuController.h"
#include "app/player/PlayerController.h"
#include "app/scale/NarrationController.h"
#include "app/scale/ScaleDemoSetup.h"
#include "app/scale/ScalerController.h"
#include "app/scale/ScalerObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

namespace app {

struct AppTrace {
    static void Fill(nlohmann::json& f) {
        if (const ScalerController* scaler = ScalerController::Current()) {
            f["scaleMagnitude"] = scaler->ScaleMagnitude;
            f["scaleSource"] = SourceName(ScalerController::ScaleSource);
        }
        if (ScaleDemoSetup::Current()) f["visibleObjects"] = ShownObjects();
        if (ScalerDemoInit::current) f["flow"] = FlowName(*ScalerDemoInit::current);
        if (const PlayerController* player = PlayerController::current) {
            f["blackFade"] = player->_blackFadeLevel;
            f["whiteFade"] = std::clamp(player->_whiteFadeLevel, 0.0f, 1.0f);
        }
        if (MenuController::current) {
            f["menuActive"] = MenuController::MenuActive();
            f["loadingProgress"] = MenuController::LoadingProgress;
        }
        if (const NarrationController* narration = NarrationController::current) {
            f["narrationRunning"] = NarrationController::NarrationRunning();
            f["clip"] = NarrationController::CurrentClipIndex();
            // Before the first narration the source may hold no clip to measure progress against.
            f["clipProgress"] = narration->audio->clip ? NarrationController::CurrentClipProgress() : 0.0f;
        }
    }

    static int ShownObjects() {
        const std::vector<ScalerObject*> objects = engine::World::Current().FindAll<ScalerObject>();
        return static_cast<int>(
            std::count_if(objects.begin(), objects.end(), [](const ScalerObject* o) { return o->Shown(); }));
    }

    static std::string_view SourceName(ScalerController::ControlSource source) {
        return engine::EnumNames<ScalerController::ControlSource>::names[static_cast<size_t>(source)];
    }

    static const char* FlowName(const ScalerDemoInit& flow) {
        if (ScalerDemoInit::returningToMenu) return "Returning";
        if (MenuController::MenuActive()) return "Menu";
        if (flow.switchingToDemo) return "Loading";
        // The glide back to one metre at the end of a narration still belongs to the narrated run.
        return ScalerController::ScaleSource == ScalerController::ControlSource::User ? "Freeform"
                                                                                      : "Narrated";
    }
};

void RegisterAppTrace() {
    engine::AddTraceSource(&AppTrace::Fill);
}

}  // namespace app
