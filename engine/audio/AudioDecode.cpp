#include "engine/audio/AudioDecode.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/core/ContentError.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

[[noreturn]] void Fail(const std::string& name, const std::string& message) {
    throw ContentError(name, "", message);
}

uint32_t Read16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t Read32(const uint8_t* p) {
    return Read16(p) | Read16(p + 2) << 16;
}

struct WavFormat {
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

WavFormat ReadFormat(std::span<const uint8_t> chunk, const std::string& name) {
    if (chunk.size() < 16) Fail(name, "WAV format chunk is too short");
    WavFormat f;
    f.tag = static_cast<uint16_t>(Read16(&chunk[0]));
    f.channels = static_cast<int>(Read16(&chunk[2]));
    f.sampleRate = static_cast<int>(Read32(&chunk[4]));
    f.blockAlign = static_cast<int>(Read16(&chunk[12]));
    f.bits = static_cast<int>(Read16(&chunk[14]));
    if (f.tag == kFormatExtensible) {
        // The extensible header carries the real format in the first two bytes of its sub-format.
        if (chunk.size() < 26) Fail(name, "WAV extensible format chunk is too short");
        f.tag = static_cast<uint16_t>(Read16(&chunk[24]));
    }
    return f;
}

// One sample at `p` as a float in −1..1.
float ReadSample(const uint8_t* p, const WavFormat& f) {
    if (f.tag == kFormatFloat) {
        if (f.bits == 32) {
            const uint32_t bits = Read32(p);
            float v;
            std::memcpy(&v, &bits, sizeof v);
            return v;
        }
        const uint64_t bits = uint64_t(Read32(p)) | uint64_t(Read32(p + 4)) << 32;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return static_cast<float>(v);
    }
    switch (f.bits) {
        case 8:  // unsigned, centred on 128
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(Read16(p))) / 32768.0f;
        case 24: {
            const int32_t v = static_cast<int32_t>(Read16(p) << 8 | uint32_t(p[2]) << 24) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<int32_t>(Read32(p))) / 2147483648.0f;
    }
}

void CheckFormat(const WavFormat& f, const std::string& name) {
    const bool pcm = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool floating = f.tag == kFormatFloat && (f.bits == 32 || f.bits == 64);
    if (!pcm && !floating)
        Fail(name, "unsupported WAV encoding (format " + std::to_string(f.tag) + ", " +
                       std::to_string(f.bits) +
                       " bits); use PCM of 8, 16, 24 or 32 bits or float of 32 or 64 bits");
    if (f.channels != 1 && f.channels != 2)
        Fail(name, "WAV has " + std::to_string(f.channels) + " channels; only mono and stereo are supported");
    if (f.sampleRate <= 0) Fail(name, "WAV sample rate must be positive");
    if (f.blockAlign != f.channels * f.bits / 8) Fail(name, "WAV block size does not match its format");
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(name, "cannot be read");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(&bytes[8], "WAVE", 4) != 0)
        Fail(name, "not a WAV file (no RIFF/WAVE header)");
    std::optional<WavFormat> format;
    std::span<const uint8_t> data;
    bool haveData = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t declared = Read32(&bytes[at + 4]);
        // Writers that stream often leave the size unset; a chunk never reaches past the file.
        const size_t size = std::min<size_t>(declared, bytes.size() - at - 8);
        const std::span<const uint8_t> body = bytes.subspan(at + 8, size);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) format = ReadFormat(body, name);
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            data = body;
            haveData = true;
        }
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!format) Fail(name, "WAV has no format chunk");
    if (!haveData) Fail(name, "WAV has no data chunk");
    CheckFormat(*format, name);
    const size_t bytesPerSample = static_cast<size_t>(format->bits / 8);
    const size_t frames = data.size() / static_cast<size_t>(format->blockAlign);
    std::vector<float> samples(frames * static_cast<size_t>(format->channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = ReadSample(&data[i * bytesPerSample], *format);
    return std::make_shared<AudioClip>(std::move(samples), format->channels, format->sampleRate);
}

std::shared_ptr<AudioClip> DecodeOgg(std::span<const uint8_t> bytes, const std::string& name) {
    int error = 0;
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!vorbis) Fail(name, "not a readable Ogg Vorbis file (decoder error " + std::to_string(error) + ")");
    const std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> owner(vorbis, stb_vorbis_close);
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels != 1 && info.channels != 2)
        Fail(name, "Ogg Vorbis has " + std::to_string(info.channels) +
                       " channels; only mono and stereo are supported");
    std::vector<float> samples;
    samples.reserve(size_t(stb_vorbis_stream_length_in_samples(vorbis)) * size_t(info.channels));
    float chunk[4096];
    for (;;) {
        const int frames = stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, chunk, 4096);
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk, chunk + frames * info.channels);
    }
    return std::make_shared<AudioClip>(std::move(samples), info.channels, static_cast<int>(info.sample_rate));
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& file, const std::string& name) {
    const std::vector<uint8_t> bytes = ReadFile(file, name);
    const std::string suffix = file.extension().string();
    if (suffix == ".ogg") return DecodeOgg(bytes, name);
    if (suffix == ".wav") return DecodeWav(bytes, name);
    Fail(name, "unknown audio file type \"" + suffix + "\"; use .wav or .ogg");
}

}  // namespace engine
