#pragma once
// Reading the authored content and what the build generated from it, for the content tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace content_test {

inline std::filesystem::path SourceContent() {
    return std::filesystem::path(TENFOLD_SOURCE_DIR) / "content";
}
inline std::filesystem::path BuiltContent() {
    return std::filesystem::path(TENFOLD_BINARY_DIR) / "content";
}

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        ADD_FAILURE() << "cannot read " << file;
        return nlohmann::json::object();
    }
    return nlohmann::json::parse(in);
}

// Object sizes in metres by name, from the catalog.
inline std::map<std::string, double> CatalogueSizes() {
    const nlohmann::json catalog = ReadJson(SourceContent() / "objects.json");
    std::map<std::string, double> sizes;
    for (const nlohmann::json& o : catalog["objects"])
        sizes[o.value("name", "")] = o.value("size", 0.0);
    return sizes;
}

// A 16-bit PCM WAV file as the synthesiser and the speech tools write it.
struct Wav {
    int format = 0;  // 1: integer PCM
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::vector<int16_t> samples;  // interleaved

    size_t Frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    double Seconds() const { return sampleRate ? static_cast<double>(Frames()) / sampleRate : 0; }
    int16_t At(size_t frame, int channel) const {
        return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
    }
};

// Fails the calling test, and returns an empty Wav, when the file is missing or not 16-bit PCM.
inline Wav ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    Wav wav;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        ADD_FAILURE() << file << " is missing or not a WAV file";
        return wav;
    }
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = u32(at + 4);
        if (id == "fmt ") {
            wav.format = static_cast<int>(u16(at + 8));
            wav.channels = static_cast<int>(u16(at + 10));
            wav.sampleRate = static_cast<int>(u32(at + 12));
            wav.bits = static_cast<int>(u16(at + 22));
        } else if (id == "data" && wav.bits == 16) {
            const size_t bytes = std::min<size_t>(size, b.size() - at - 8);
            wav.samples.resize(bytes / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<int16_t>(u16(at + 8 + 2 * i));
            return wav;
        }
        at += 8 + size + (size & 1);
    }
    ADD_FAILURE() << file << " has no 16-bit sound data";
    return wav;
}

}  // namespace content_test
