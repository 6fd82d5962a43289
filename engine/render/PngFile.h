#pragma once
// Writing RGBA images as PNG files, with every failure of the write reported rather than a truncated file.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Rows run from the top. Returns why the file could not be written (a full disk, a folder that cannot be
// written), or an empty string; a file left half-written is removed.
std::string WritePngFile(const std::filesystem::path& file, int width, int height, const uint8_t* rgba);

}  // namespace engine
