#include "Wav.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace synth {
namespace {

// RIFF fields are little-endian whatever the host is.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

void WriteWav(const std::filesystem::path& file, const std::vector<float>& interleaved, int channels,
              int sampleRate) {
    if (channels < 1 || channels > 2 || interleaved.size() % static_cast<size_t>(channels) != 0)
        throw std::runtime_error(file.string() + ": a WAV file needs one or two channels of whole frames");
    const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
    const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;

    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    Put32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);  // integer PCM
    Put16(bytes, static_cast<uint32_t>(channels));
    Put32(bytes, static_cast<uint32_t>(sampleRate));
    Put32(bytes, static_cast<uint32_t>(sampleRate) * blockAlign);
    Put16(bytes, blockAlign);
    Put16(bytes, 16);
    PutTag(bytes, "data");
    Put32(bytes, dataBytes);
    for (float s : interleaved) {
        const float clipped = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
        const auto v = static_cast<int16_t>(std::lround(clipped * 32767.0f));
        Put16(bytes, static_cast<uint16_t>(v));
    }

    // Written beside the target and renamed, so an interrupted build never leaves a truncated file that a
    // later build would take as up to date.
    const std::filesystem::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error(file.string() + ": cannot write");
    }
    std::filesystem::rename(partial, file);
}

}  // namespace synth
