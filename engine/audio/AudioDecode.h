#pragma once
// Audio files into clips: WAV (PCM of 8, 16, 24 or 32 bits, or float of 32 or 64 bits) and Ogg Vorbis,
// mono or stereo. Errors are ContentErrors naming `name`, the content path of the file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, const std::string& name);
std::shared_ptr<AudioClip> DecodeOgg(std::span<const uint8_t> bytes, const std::string& name);
// Picks the decoder by the file's suffix.
std::shared_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& file, const std::string& name);

}  // namespace engine
