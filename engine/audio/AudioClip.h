#pragma once
// Decoded sound: interleaved float samples (−1..1) of one or two channels at the clip's own rate.
#include <cstddef>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // Throws std::invalid_argument for other than 1 or 2 channels, a rate that is not positive, or a
    // sample count that is not a whole number of frames.
    AudioClip(std::vector<float> interleaved, int channels, int sampleRate);

    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
    // Seconds.
    float Length() const { return static_cast<float>(static_cast<double>(Frames()) / sampleRate); }
    const std::vector<float>& Samples() const { return samples; }

  private:
    std::vector<float> samples;
    int channels;
    int sampleRate;
};

}  // namespace engine
