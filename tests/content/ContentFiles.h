#pragma once
// Reading the authored content and what the build generated from it, for the content tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/scale/ObjectCatalog.h"
#include "engine/audio/WavChunks.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"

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

// The shipped catalog, read by the loader the journey uses; fails the calling test, and returns no entries,
// when the loader refuses it.
inline std::vector<app::CatalogEntry> Catalog() {
    engine::Assets assets;
    assets.SetRoots({SourceContent(), BuiltContent()});
    try {
        return app::ObjectCatalog::Read(assets, "objects.json");
    } catch (const engine::ContentError& e) {
        ADD_FAILURE() << "the journey would not start: " << e.what();
        return {};
    }
}

// Object sizes in metres by name, from the catalog.
inline std::map<std::string, double> CatalogueSizes() {
    std::map<std::string, double> sizes;
    for (const app::CatalogEntry& entry : Catalog())
        sizes[entry.name] = entry.length.metres;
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
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav wav;
    engine::WavChunks sound;
    try {
        sound = engine::ReadWavChunks(bytes);
    } catch (const engine::WavError& e) {
        ADD_FAILURE() << file << ": " << e.what();
        return wav;
    }
    wav.format = sound.format.tag;
    wav.channels = sound.format.channels;
    wav.sampleRate = sound.format.sampleRate;
    wav.bits = sound.format.bits;
    if (wav.bits != 16) {
        ADD_FAILURE() << file << " has no 16-bit sound data";
        return wav;
    }
    wav.samples.resize(sound.dataSize / 2);
    for (size_t i = 0; i < wav.samples.size(); ++i)
        wav.samples[i] = static_cast<int16_t>(engine::ReadLe16(&bytes[sound.dataOffset + 2 * i]));
    return wav;
}

}  // namespace content_test
