#pragma once
// A contact sheet: frames of a run side by side in rows, each scaled down and captioned below in a small
// built-in bitmap font, written as one PNG. Fed from the platform's screenshots, so it works with any
// platform that draws.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ContactSheet {
  public:
    struct Layout {
        int columns = 5;
        int frameWidth = 400;  // each frame is scaled to this size
        int frameHeight = 225;
        int textScale = 2;  // pixels per font dot
    };

    explicit ContactSheet(Layout layout);

    // Adds a frame from a PNG as a platform writes it; throws std::runtime_error naming the file when it
    // cannot be read.
    void AddFrame(const std::filesystem::path& png, const std::string& caption);
    // Adds a frame of RGBA pixels, rows from the top.
    void AddFrame(const uint8_t* rgba, int width, int height, const std::string& caption);
    size_t Frames() const { return frames.size(); }

    // Writes the sheet; throws std::runtime_error naming the file when it cannot be written.
    void Write(const std::filesystem::path& file) const;

    // Fills a caption pattern from a frame of the trace: "{key}" is the key's value and "{key:N}" a number
    // with N decimals; a key the frame lacks reads "-", and a part in [brackets] with such a key is left
    // out.
    static std::string Caption(std::string_view pattern, const nlohmann::json& frame);
    // Width in pixels of a text in the built-in font at a scale.
    static int TextWidth(std::string_view text, int scale);
    // Draws text in the built-in font into an RGBA image (rows from the top), clipped to the image.
    // Characters the font lacks are drawn as '?'.
    static void DrawText(std::vector<uint8_t>& rgba, int width, int height, int x, int y,
                         std::string_view text, int scale, const uint8_t colour[3]);

  private:
    struct Frame {
        std::vector<uint8_t> pixels;  // frameWidth × frameHeight, RGBA
        std::string caption;
    };

    int CaptionHeight() const;

    Layout layout;
    std::vector<Frame> frames;
};

}  // namespace engine
