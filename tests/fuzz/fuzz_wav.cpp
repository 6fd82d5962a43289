// WAV decoding as the audio clip loader decodes a sound file.
#include <span>

#include "FuzzContent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Expecting([&] { engine::DecodeWav(std::span<const uint8_t>(data, size), "fuzz.wav"); });
    return 0;
}
