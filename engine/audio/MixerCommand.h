#pragma once
// What the controlling thread tells the mixer's rendering side. Commands are plain values: a clip travels
// as a pointer that the controlling side keeps alive until the voice has reported its end.
#include <cstdint>
#include <variant>

#include "engine/audio/Biquad.h"
#include "engine/core/Types.h"

namespace engine {

class AudioClip;

// A high-pass and a low shelf shape a bus's low end (one at a time), a low-pass its high end.
enum class FilterKind : uint8_t { HighPass, LowPass, LowShelf };

struct VoiceParams {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    float spatialBlend = 0;  // 0 plays as recorded; 1 places the sound at `position` around the listener
    Vec3 position{0, 0, 0};

    bool operator==(const VoiceParams&) const = default;
};

namespace mixer {

struct Play {
    int voice;
    uint32_t generation;
    const AudioClip* clip;
    VoiceParams params;
    double startFrame;
    int bus;
};
struct Update {
    int voice;
    VoiceParams params;
};
struct Seek {
    int voice;
    uint32_t generation;
    double frame;
};
struct Pause {
    int voice;
    bool paused;
};
struct Stop {
    int voice;
    uint32_t generation;
};
struct AddBus {
    int bus;
    int parent;
};
struct SetFilter {
    int bus;
    FilterKind kind;
    BiquadCoefficients coefficients;
};
struct SetGain {
    int bus;
    float gain;
};
struct SetListener {
    Vec3 position;
    Quat rotation;
};
struct SetVolume {
    float volume;
};

using Command =
    std::variant<Play, Update, Seek, Pause, Stop, AddBus, SetFilter, SetGain, SetListener, SetVolume>;

}  // namespace mixer
}  // namespace engine
