#pragma once
// Writes what a framebuffer holds as a PNG, top row first, every pixel opaque.
#include <filesystem>
#include <string>

#include "engine/backend/gl/GlFrameBuffer.h"

namespace engine {

// False with the reason in `error` when the file cannot be written.
bool WritePng(const GlFrameBuffer& frame, const std::filesystem::path& file, std::string& error);

}  // namespace engine
