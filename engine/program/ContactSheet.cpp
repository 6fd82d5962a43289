#include "engine/program/ContactSheet.h"
#include "quantities/FloatText.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/render/PngFile.h"

namespace engine {

namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 8;  // the last row holds the descenders
constexpr int kAdvance = kGlyphWidth + 1;
constexpr int kGap = 8;  // pixels between frames and around the sheet
constexpr uint8_t kBackground[3] = {18, 20, 28};
constexpr uint8_t kCaptionColour[3] = {230, 232, 240};

struct Glyph {
    char c;
    uint8_t rows[kGlyphHeight];  // top row first; bit 4 is the leftmost dot
};

// A plain 5×7 font with a row for descenders: enough for times, magnitudes and the names of the run's states.
constexpr Glyph kFont[] = {
    {'0', {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e, 0x00}},
    {'1', {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e, 0x00}},
    {'2', {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f, 0x00}},
    {'3', {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e, 0x00}},
    {'4', {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02, 0x00}},
    {'5', {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e, 0x00}},
    {'6', {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e, 0x00}},
    {'7', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08, 0x00}},
    {'8', {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e, 0x00}},
    {'9', {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c, 0x00}},
    {'A', {0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11, 0x00}},
    {'B', {0x1e, 0x11, 0x11, 0x1e, 0x11, 0x11, 0x1e, 0x00}},
    {'C', {0x0e, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0e, 0x00}},
    {'D', {0x1c, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1c, 0x00}},
    {'E', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f, 0x00}},
    {'F', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x10, 0x00}},
    {'G', {0x0e, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0f, 0x00}},
    {'H', {0x11, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11, 0x00}},
    {'I', {0x0e, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e, 0x00}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0c, 0x00}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11, 0x00}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f, 0x00}},
    {'M', {0x11, 0x1b, 0x15, 0x15, 0x11, 0x11, 0x11, 0x00}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x00}},
    {'O', {0x0e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e, 0x00}},
    {'P', {0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10, 0x10, 0x00}},
    {'Q', {0x0e, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0d, 0x00}},
    {'R', {0x1e, 0x11, 0x11, 0x1e, 0x14, 0x12, 0x11, 0x00}},
    {'S', {0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e, 0x00}},
    {'T', {0x1f, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x00}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e, 0x00}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0a, 0x04, 0x00}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0a, 0x00}},
    {'X', {0x11, 0x11, 0x0a, 0x04, 0x0a, 0x11, 0x11, 0x00}},
    {'Y', {0x11, 0x11, 0x0a, 0x04, 0x04, 0x04, 0x04, 0x00}},
    {'Z', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1f, 0x00}},
    {'a', {0x00, 0x00, 0x0e, 0x01, 0x0f, 0x11, 0x0f, 0x00}},
    {'b', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1e, 0x00}},
    {'c', {0x00, 0x00, 0x0e, 0x10, 0x10, 0x11, 0x0e, 0x00}},
    {'d', {0x01, 0x01, 0x0d, 0x13, 0x11, 0x11, 0x0f, 0x00}},
    {'e', {0x00, 0x00, 0x0e, 0x11, 0x1f, 0x10, 0x0e, 0x00}},
    {'f', {0x06, 0x09, 0x08, 0x1c, 0x08, 0x08, 0x08, 0x00}},
    {'g', {0x00, 0x0f, 0x11, 0x11, 0x0f, 0x01, 0x01, 0x0e}},
    {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11, 0x00}},
    {'i', {0x04, 0x00, 0x0c, 0x04, 0x04, 0x04, 0x0e, 0x00}},
    {'j', {0x02, 0x00, 0x06, 0x02, 0x02, 0x02, 0x12, 0x0c}},
    {'k', {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12, 0x00}},
    {'l', {0x0c, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e, 0x00}},
    {'m', {0x00, 0x00, 0x1a, 0x15, 0x15, 0x11, 0x11, 0x00}},
    {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11, 0x00}},
    {'o', {0x00, 0x00, 0x0e, 0x11, 0x11, 0x11, 0x0e, 0x00}},
    {'p', {0x00, 0x00, 0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10}},
    {'q', {0x00, 0x00, 0x0f, 0x11, 0x11, 0x0f, 0x01, 0x01}},
    {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10, 0x00}},
    {'s', {0x00, 0x00, 0x0e, 0x10, 0x0e, 0x01, 0x1e, 0x00}},
    {'t', {0x08, 0x08, 0x1c, 0x08, 0x08, 0x09, 0x06, 0x00}},
    {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0d, 0x00}},
    {'v', {0x00, 0x00, 0x11, 0x11, 0x11, 0x0a, 0x04, 0x00}},
    {'w', {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0a, 0x00}},
    {'x', {0x00, 0x00, 0x11, 0x0a, 0x04, 0x0a, 0x11, 0x00}},
    {'y', {0x00, 0x00, 0x11, 0x11, 0x11, 0x0f, 0x01, 0x0e}},
    {'z', {0x00, 0x00, 0x1f, 0x02, 0x04, 0x08, 0x1f, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x0c, 0x00}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x04, 0x08}},
    {'-', {0x00, 0x00, 0x00, 0x1f, 0x00, 0x00, 0x00, 0x00}},
    {'+', {0x00, 0x04, 0x04, 0x1f, 0x04, 0x04, 0x00, 0x00}},
    {':', {0x00, 0x0c, 0x0c, 0x00, 0x0c, 0x0c, 0x00, 0x00}},
    {'=', {0x00, 0x00, 0x1f, 0x00, 0x1f, 0x00, 0x00, 0x00}},
    {'^', {0x04, 0x0a, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02, 0x00}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08, 0x00}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00, 0x00}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03, 0x00}},
    {'?', {0x0e, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04, 0x00}},
};

const Glyph& GlyphOf(char c) {
    for (const Glyph& g : kFont)
        if (g.c == c) return g;
    for (const Glyph& g : kFont)
        if (g.c == '?') return g;
    return kFont[0];
}

// The average of the source pixels under each target pixel, so that thin lines and labels survive the
// shrinking instead of flickering in and out as a nearest-pixel pick would make them.
std::vector<uint8_t> Shrink(const uint8_t* rgba, int width, int height, int toWidth, int toHeight) {
    std::vector<uint8_t> out(size_t(toWidth) * size_t(toHeight) * 4);
    for (int y = 0; y < toHeight; ++y) {
        const int y0 = y * height / toHeight, y1 = std::max(y0 + 1, (y + 1) * height / toHeight);
        for (int x = 0; x < toWidth; ++x) {
            const int x0 = x * width / toWidth, x1 = std::max(x0 + 1, (x + 1) * width / toWidth);
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += rgba[(size_t(sy) * size_t(width) + size_t(sx)) * 4 + size_t(c)];
            const auto count = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                out[(size_t(y) * size_t(toWidth) + size_t(x)) * 4 + size_t(c)] =
                    static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return out;
}

std::string Number(double value, int decimals) {
    char text[64];
    const auto written = Mensurae::FloatToChars(text, text + sizeof text, value, std::chars_format::fixed,
                                                std::clamp(decimals, 0, 6));
    std::string s(text, written.ptr);
    // "-0.0" says nothing a "0.0" does not.
    if (s.starts_with("-") && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

// Fills the "{key}" and "{key:N}" places of a piece of caption; a key without a value reads "-" and is
// reported through `missing`.
std::string FillPart(std::string_view pattern, const nlohmann::json& frame, bool* missing) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out += pattern[i];
            continue;
        }
        std::string_view key = pattern.substr(i + 1, close - i - 1);
        int decimals = -1;
        if (const size_t colon = key.find(':'); colon != std::string_view::npos) {
            const std::string_view digits = key.substr(colon + 1);
            std::from_chars(digits.data(), digits.data() + digits.size(), decimals);
            key = key.substr(0, colon);
        }
        const auto value = frame.find(std::string(key));
        if (value == frame.end() || value->is_null()) {
            out += '-';
            if (missing) *missing = true;
        } else if (value->is_string()) {
            out += value->get<std::string>();
        } else if (value->is_number() && decimals >= 0) {
            out += Number(value->get<double>(), decimals);
        } else {
            out += value->dump();
        }
        i = close;
    }
    return out;
}

}  // namespace

ContactSheet::ContactSheet(Layout layout_) : layout(layout_) {
    if (layout.columns < 1 || layout.frameWidth < 1 || layout.frameHeight < 1 || layout.textScale < 1)
        throw std::invalid_argument("a contact sheet needs at least one column and frames of some size");
}

void ContactSheet::AddFrame(const std::filesystem::path& png, const std::string& caption) {
    int w = 0, h = 0, channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(png.c_str(), &w, &h, &channels, 4),
                                                         stbi_image_free);
    if (!data) {
        const char* reason = stbi_failure_reason();
        throw std::runtime_error("cannot read the frame " + png.string() + ": " +
                                 (reason ? reason : "unreadable"));
    }
    AddFrame(data.get(), w, h, caption);
}

void ContactSheet::AddFrame(const uint8_t* rgba, int width, int height, const std::string& caption) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("a frame of no size");
    frames.push_back({Shrink(rgba, width, height, layout.frameWidth, layout.frameHeight), caption});
}

int ContactSheet::CaptionHeight() const {
    return (kGlyphHeight + 3) * layout.textScale;
}

void ContactSheet::Write(const std::filesystem::path& file) const {
    if (frames.empty())
        throw std::runtime_error("cannot write the contact sheet " + file.string() + ": no frames");
    const int columns = std::min<int>(layout.columns, static_cast<int>(frames.size()));
    const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
    const int cellWidth = layout.frameWidth + kGap, cellHeight = layout.frameHeight + CaptionHeight() + kGap;
    const int width = kGap + columns * cellWidth, height = kGap + rows * cellHeight;
    std::vector<uint8_t> sheet(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < sheet.size(); i += 4) {
        std::copy_n(kBackground, 3, &sheet[i]);
        sheet[i + 3] = 255;
    }
    for (size_t f = 0; f < frames.size(); ++f) {
        const int left = kGap + static_cast<int>(f % size_t(columns)) * cellWidth;
        const int top = kGap + static_cast<int>(f / size_t(columns)) * cellHeight;
        for (int y = 0; y < layout.frameHeight; ++y)
            for (int x = 0; x < layout.frameWidth; ++x) {
                const uint8_t* from =
                    &frames[f].pixels[(size_t(y) * size_t(layout.frameWidth) + size_t(x)) * 4];
                uint8_t* to = &sheet[(size_t(top + y) * size_t(width) + size_t(left + x)) * 4];
                std::copy_n(from, 3,
                            to);  // frames are opaque on the sheet, whatever alpha they were drawn with
            }
        // A caption ends where its frame ends, rather than running into the next one.
        const size_t fits =
            static_cast<size_t>((layout.frameWidth + layout.textScale) / (kAdvance * layout.textScale));
        DrawText(sheet, width, height, left, top + layout.frameHeight + 2 * layout.textScale,
                 std::string_view(frames[f].caption).substr(0, fits), layout.textScale, kCaptionColour);
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (const std::string error = WritePngFile(file, width, height, sheet.data()); !error.empty())
        throw std::runtime_error("contact sheet: " + error);
}

std::string ContactSheet::Caption(std::string_view pattern, const nlohmann::json& frame) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const size_t close = pattern[i] == '[' ? pattern.find(']', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            const size_t end = std::min(pattern.find('[', i + 1), pattern.size());
            out += FillPart(pattern.substr(i, end - i), frame, nullptr);
            i = end - 1;
            continue;
        }
        bool missing = false;
        const std::string part = FillPart(pattern.substr(i + 1, close - i - 1), frame, &missing);
        if (!missing) out += part;
        i = close;
    }
    return out;
}

int ContactSheet::TextWidth(std::string_view text, int scale) {
    return text.empty() ? 0 : (static_cast<int>(text.size()) * kAdvance - 1) * scale;
}

void ContactSheet::DrawText(std::vector<uint8_t>& rgba, int width, int height, int x, int y,
                            std::string_view text, int scale, const uint8_t colour[3]) {
    for (size_t n = 0; n < text.size(); ++n) {
        if (text[n] == ' ') continue;
        const Glyph& glyph = GlyphOf(text[n]);
        const int left = x + static_cast<int>(n) * kAdvance * scale;
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int col = 0; col < kGlyphWidth; ++col) {
                if (!(glyph.rows[row] & (0x10 >> col))) continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const int px = left + col * scale + dx, py = y + row * scale + dy;
                        if (px < 0 || py < 0 || px >= width || py >= height) continue;
                        uint8_t* p = &rgba[(size_t(py) * size_t(width) + size_t(px)) * 4];
                        std::copy_n(colour, 3, p);
                        p[3] = 255;
                    }
            }
    }
}

}  // namespace engine
