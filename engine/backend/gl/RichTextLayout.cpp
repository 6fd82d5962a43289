#include "engine/backend/gl/RichTextLayout.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "quantities/FloatText.h"

namespace engine {

namespace {

constexpr float kBasePoints = 36;
constexpr float kSupScale = 0.6f;
constexpr float kSupRaise = 0.4f;  // of the enclosing em

// One decoded code point and the number of bytes it took.
std::pair<char32_t, size_t> DecodeUtf8(std::string_view s, size_t at) {
    const auto b = static_cast<unsigned char>(s[at]);
    const size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > s.size()) return {U'\uFFFD', 1};
    if (length == 1) return {b, 1};
    char32_t c = b & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[at + i]);
        if ((next & 0xC0) != 0x80) return {U'\uFFFD', 1};
        c = (c << 6) | (next & 0x3F);
    }
    return {c, length};
}

using TagKind = RichTextScratch::Kind;

struct Tag {
    bool closing;
    TagKind kind;
    std::optional<float> points;  // for <size=...>
    bool relative = false;
};

// Reads a tag at `s[at]` == '<'; nothing when it is not one of ours.
std::optional<Tag> ReadTag(std::string_view s, size_t at, size_t& end) {
    const size_t close = s.find('>', at);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view body = s.substr(at + 1, close - at - 1);
    end = close + 1;
    if (body == "sup") return Tag{false, TagKind::Sup, std::nullopt};
    if (body == "/sup") return Tag{true, TagKind::Sup, std::nullopt};
    if (body == "/size") return Tag{true, TagKind::Size, std::nullopt};
    if (!body.starts_with("size=")) return std::nullopt;
    std::string_view number = body.substr(5);
    const bool relative = !number.empty() && (number[0] == '+' || number[0] == '-');
    if (!number.empty() && number[0] == '+') number.remove_prefix(1);
    float value = 0;
    const auto [ptr, ec] = Mensurae::FloatFromChars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || ptr != number.data() + number.size()) return std::nullopt;
    return Tag{false, TagKind::Size, value, relative};
}

using Span = RichTextScratch::Span;
using PlacedGlyph = RichTextScratch::PlacedGlyph;
using Line = RichTextScratch::Line;

class Builder {
  public:
    Builder(const TextStyle& style_, SdfFontAtlas& atlas_, RichTextScratch& scratch)
        : style(style_), atlas(atlas_), spans(scratch.spans), placed(scratch.placed), lines(scratch.lines) {
        spans.clear();
        placed.clear();
        lines.clear();
        spans.push_back({TagKind::Size, kBasePoints, 0});
        lines.push_back({});
    }

    void Apply(const Tag& tag) {
        if (tag.closing) {
            // Closes the latest open span of its kind, with any opened inside it; the base span stays.
            for (size_t i = spans.size(); i-- > 1;)
                if (spans[i].kind == tag.kind) {
                    spans.resize(i);
                    break;
                }
            return;
        }
        const Span& top = spans.back();
        if (tag.kind == TagKind::Sup) {
            spans.push_back(
                {TagKind::Sup, top.points * kSupScale, top.raise + kSupRaise * Scale(top.points)});
        } else {
            const float points = tag.relative ? top.points + *tag.points : *tag.points;
            spans.push_back({TagKind::Size, std::max(points, 1.0f), top.raise});
        }
    }

    void Add(char32_t c) {
        Line& line = lines.back();
        const float scale = Scale(spans.back().points);
        line.scale = std::max(line.scale, scale);
        if (c == U'\n') {
            lines.push_back({placed.size(), placed.size(), 0, 0});
            previous = nullptr;
            return;
        }
        const GlyphInfo& glyph = atlas.Glyph(c);
        if (previous) line.width += atlas.Kerning(*previous, glyph) * scale;
        placed.push_back({&glyph, scale, line.width, spans.back().raise});
        line.width += glyph.advance * scale;
        line.end = placed.size();
        previous = &glyph;
    }

    void Finish(TextLayout& out) {
        out.quads.clear();
        float maxWidth = 0;
        for (const Line& l : lines)
            maxWidth = std::max(maxWidth, l.width);
        const FontMetrics& m = atlas.Metrics();
        // Baselines from the top of the block down; then the whole block moves so its middle is the origin.
        float baseline = 0, bottom = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            Line& l = lines[i];
            if (l.scale == 0) l.scale = Scale(spans.back().points);
            baseline -= i == 0 ? m.ascender * l.scale : m.lineHeight * l.scale * style.lineSpacing;
            bottom = baseline + m.descender * l.scale;
            Emit(l, baseline, LineStart(l, maxWidth), out);
        }
        const float lift = -bottom / 2;
        out.min = Vec2(-maxWidth / 2, bottom + lift);
        out.max = Vec2(maxWidth / 2, lift);
        for (GlyphQuad& q : out.quads) {
            q.min.y += lift;
            q.max.y += lift;
            out.min = glm::min(out.min, q.min);
            out.max = glm::max(out.max, q.max);
        }
    }

  private:
    float Scale(float points) const { return style.fontSize * points / kBasePoints; }

    float LineStart(const Line& l, float maxWidth) const {
        switch (style.alignment) {
            case TextAlignment::Left:
                return -maxWidth / 2;
            case TextAlignment::Right:
                return maxWidth / 2 - l.width;
            case TextAlignment::Center:
                break;
        }
        return -l.width / 2;
    }

    void Emit(const Line& l, float baseline, float start, TextLayout& out) const {
        for (size_t i = l.first; i < l.end; ++i) {
            const PlacedGlyph& p = placed[i];
            if (p.glyph->page < 0) continue;
            const Vec2 pen(start + p.x, baseline + p.raise);
            out.quads.push_back({pen + p.glyph->planeMin * p.scale, pen + p.glyph->planeMax * p.scale,
                                 p.glyph->uvMin, p.glyph->uvMax, p.glyph->page});
        }
    }

    const TextStyle& style;
    SdfFontAtlas& atlas;
    std::vector<Span>& spans;
    std::vector<PlacedGlyph>& placed;
    std::vector<Line>& lines;
    const GlyphInfo* previous = nullptr;
};

// Reads rich text: `onTag(tag)` for each of our tags, `onCodePoint(c)` for everything else, in order, until
// `onCodePoint` answers false.
template <class OnTag, class OnCodePoint>
void ReadRichText(std::string_view text, OnTag&& onTag, OnCodePoint&& onCodePoint) {
    for (size_t at = 0; at < text.size();) {
        size_t end = 0;
        if (text[at] == '<') {
            if (const std::optional<Tag> tag = ReadTag(text, at, end)) {
                onTag(*tag);
                at = end;
                continue;
            }
        }
        const auto [c, length] = DecodeUtf8(text, at);
        if (!onCodePoint(c)) return;
        at += length;
    }
}

}  // namespace

void RichTextScratch::Reserve(size_t bytes) {
    // The base span and the first line come before any byte.
    spans.reserve(bytes + 1);
    placed.reserve(bytes);
    lines.reserve(bytes + 1);
}

void LayOutRichText(std::string_view text, const TextStyle& style, SdfFontAtlas& atlas, TextLayout& out,
                    RichTextScratch& scratch) {
    Builder builder(style, atlas, scratch);
    ReadRichText(
        text, [&](const Tag& tag) { builder.Apply(tag); },
        [&](char32_t c) {
            builder.Add(c);
            return true;
        });
    builder.Finish(out);
}

bool RasteriseGlyphs(std::string_view text, SdfFontAtlas& atlas,
                     std::chrono::steady_clock::time_point deadline) {
    bool complete = true;
    ReadRichText(
        text, [](const Tag&) {},
        [&](char32_t c) {
            if (c == U'\n' || atlas.Has(c)) return true;
            if (std::chrono::steady_clock::now() > deadline) return complete = false;
            atlas.Glyph(c);
            return true;
        });
    return complete;
}

}  // namespace engine
