#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

constexpr uint32_t kHeaderBytes = 44;

char* Put16(char* p, uint32_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>((v >> 8) & 0xFF);
    return p + 2;
}

char* Put32(char* p, uint32_t v) {
    return Put16(Put16(p, v & 0xFFFF), v >> 16);
}

char* PutTag(char* p, const char* tag) {
    return std::copy(tag, tag + 4, p);
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file_, int channels_, int sampleRate_)
    : file(file_),
      out(file_, std::ios::binary | std::ios::trunc),
      channels(channels_),
      sampleRate(sampleRate_) {
    if (!out) throw std::runtime_error("cannot write the audio file " + file.string());
    WriteHeader();
}

void WavWriter::Append(const float* interleaved, int count) {
    // The data size field holds 32 bits; a longer recording stops growing rather than wrap.
    const uint64_t room = (0xFFFFFFFFull - kHeaderBytes) / (2u * static_cast<uint64_t>(channels)) - frames;
    const uint32_t take =
        static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(std::max(count, 0)), room));
    const size_t samples = size_t(take) * size_t(channels);
    size_t used = 0;
    for (size_t i = 0; i < samples; ++i) {
        const float clipped = std::clamp(std::isnan(interleaved[i]) ? 0.0f : interleaved[i], -1.0f, 1.0f);
        const auto value = static_cast<int16_t>(std::lround(clipped * 32767.0f));
        Put16(&buffer[used], static_cast<uint16_t>(value));
        used += 2;
        if (used == buffer.size()) {
            out.write(buffer.data(), static_cast<std::streamsize>(used));
            used = 0;
        }
    }
    out.write(buffer.data(), static_cast<std::streamsize>(used));
    frames += take;
    WriteHeader();
    if (!out) throw std::runtime_error("writing the audio file " + file.string() + " failed");
}

void WavWriter::WriteHeader() {
    const uint32_t blockAlign = 2u * static_cast<uint32_t>(channels);
    const uint32_t dataBytes = frames * blockAlign;
    char header[kHeaderBytes];
    char* p = PutTag(header, "RIFF");
    p = Put32(p, kHeaderBytes - 8 + dataBytes);
    p = PutTag(p, "WAVE");
    p = PutTag(p, "fmt ");
    p = Put32(p, 16);
    p = Put16(p, 1);  // PCM
    p = Put16(p, static_cast<uint32_t>(channels));
    p = Put32(p, static_cast<uint32_t>(sampleRate));
    p = Put32(p, static_cast<uint32_t>(sampleRate) * blockAlign);
    p = Put16(p, blockAlign);
    p = Put16(p, 16);
    p = PutTag(p, "data");
    Put32(p, dataBytes);
    const auto end = out.tellp();
    out.seekp(0);
    out.write(header, kHeaderBytes);
    if (end > static_cast<std::streamoff>(kHeaderBytes)) out.seekp(end);
    out.flush();
}

}  // namespace engine
