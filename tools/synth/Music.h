#pragma once
// The two music tracks. Both are loops: rendered once with every tail, then folded so the last sample runs
// into the first as the next repetition would.
#include <vector>

namespace synth {

// Interleaved stereo at kRate.
std::vector<float> MenuMusic();
std::vector<float> JourneyMusic();

}  // namespace synth
