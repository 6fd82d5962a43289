#include "engine/audio/AudioClip.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::vector<float> interleaved, int channels_, int sampleRate_)
    : samples(std::move(interleaved)), channels(channels_), sampleRate(sampleRate_) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("an audio clip has 1 or 2 channels, not " + std::to_string(channels));
    if (sampleRate <= 0) throw std::invalid_argument("an audio clip needs a positive sample rate");
    if (samples.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("an audio clip holds whole frames of samples");
}

}  // namespace engine
