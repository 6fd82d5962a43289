#pragma once

namespace app {

// Adds the app's keys to the program's per-frame trace, each once the component behind it exists:
// scaleMagnitude and scaleSource (the scale controller), flow (the flow controller: "Menu", "Loading",
// "Narrated", "Freeform", "Returning"), blackFade and whiteFade (the player view), menuActive and
// loadingProgress (the menu), narrationRunning, clip and clipProgress (the narration), logoVisible (the
// closing logo is shown), experienceVisible (the experience's layers are in the view) and visibleObjects
// (scaler objects drawn this frame).
void RegisterAppTrace();

}  // namespace app
