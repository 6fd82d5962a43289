#pragma once
// 16-bit PCM WAV output. Samples are floats in −1..1, interleaved when there are two channels; values outside
// are clipped rather than wrapped, so an overshoot is heard as distortion instead of a loud crack.
#include <filesystem>
#include <vector>

namespace synth {

// Throws std::runtime_error naming the file when it cannot be written.
void WriteWav(const std::filesystem::path& file, const std::vector<float>& interleaved, int channels,
              int sampleRate);

}  // namespace synth
