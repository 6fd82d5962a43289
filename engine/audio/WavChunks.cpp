#include "engine/audio/WavChunks.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace engine {

namespace {

constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr size_t kRiffHeader = 12;
constexpr size_t kChunkHeader = 8;

bool IsChunk(const uint8_t* at, const char* id) {
    return std::memcmp(at, id, 4) == 0;
}

WavFormat ReadFormat(std::span<const uint8_t> chunk) {
    if (chunk.size() < 16) throw WavError("WAV format chunk is too short");
    WavFormat f;
    f.tag = static_cast<uint16_t>(ReadLe16(&chunk[0]));
    f.channels = static_cast<int>(ReadLe16(&chunk[2]));
    f.sampleRate = static_cast<int>(ReadLe32(&chunk[4]));
    f.blockAlign = static_cast<int>(ReadLe16(&chunk[12]));
    f.bits = static_cast<int>(ReadLe16(&chunk[14]));
    if (f.tag == kFormatExtensible) {
        // The extensible header carries the real format in the first two bytes of its sub-format.
        if (chunk.size() < 26) throw WavError("WAV extensible format chunk is too short");
        f.tag = static_cast<uint16_t>(ReadLe16(&chunk[24]));
    }
    return f;
}

}  // namespace

uint32_t ReadLe16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t ReadLe32(const uint8_t* p) {
    return ReadLe16(p) | ReadLe16(p + 2) << 16;
}

size_t WavChunks::Frames() const {
    return format.blockAlign > 0 ? dataSize / static_cast<size_t>(format.blockAlign) : 0;
}

WavChunks ReadWavChunks(std::span<const uint8_t> file) {
    if (file.size() < kRiffHeader || !IsChunk(&file[0], "RIFF") || !IsChunk(&file[8], "WAVE"))
        throw WavError("not a WAV file (no RIFF/WAVE header)");
    std::optional<WavFormat> format;
    std::optional<WavChunks> found;
    for (size_t at = kRiffHeader; at + kChunkHeader <= file.size();) {
        const size_t body = at + kChunkHeader;
        const size_t size = std::min<size_t>(ReadLe32(&file[at + 4]), file.size() - body);
        if (!format && IsChunk(&file[at], "fmt ")) format = ReadFormat(file.subspan(body, size));
        if (!found && IsChunk(&file[at], "data")) found = WavChunks{{}, body, size};
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!format) throw WavError("WAV has no format chunk");
    if (!found) throw WavError("WAV has no data chunk");
    found->format = *format;
    return *found;
}

}  // namespace engine
