#pragma once
// The short interface sounds, mono at kRate. Each starts and ends at silence, so it never clicks when a
// source restarts it.
#include <vector>

namespace synth {

// The scale controller's feedback: a short, round, pitched drop that stays pleasant when played slower.
std::vector<float> ScaleBlip();
// A soft, bright tick played together with the blip.
std::vector<float> ScaleTick();
// The gaze landing on a menu item: two quick glass notes rising a fifth.
std::vector<float> MenuHighlight();
// A press on a menu item: a warm plucked chord; `variant` 0..2 picks one of three voicings.
std::vector<float> MenuPress(int variant);

}  // namespace synth
