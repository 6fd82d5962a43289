#include "quantities/Text.h"

#include <cstdint>

namespace Mensurae {
namespace {

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool IsContinuation(char byte) {
    return (static_cast<std::uint8_t>(byte) & 0xC0) == 0x80;
}

// Decodes the UTF-8 sequence that fills `bytes` exactly; anything malformed reads as U+FFFD.
char32_t Decode(std::string_view bytes) {
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    const std::size_t expected = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (expected != bytes.size()) return 0xFFFD;
    if (expected == 1) return lead;
    char32_t c = lead & (0x7F >> expected);
    for (std::size_t i = 1; i < expected; ++i)
        c = (c << 6) | (static_cast<std::uint8_t>(bytes[i]) & 0x3F);
    return c;
}

std::size_t LeadingCodePointSize(std::string_view text) {
    std::size_t size = 1;
    while (size < text.size() && size < 4 && IsContinuation(text[size]))
        ++size;
    return size;
}

std::size_t TrailingCodePointSize(std::string_view text) {
    std::size_t size = 1;
    while (size < text.size() && size < 4 && IsContinuation(text[text.size() - size]))
        ++size;
    return size;
}

}  // namespace

std::string_view TrimUnicode(std::string_view text) {
    while (!text.empty()) {
        const std::size_t size = LeadingCodePointSize(text);
        if (!IsWhiteSpace(Decode(text.substr(0, size)))) break;
        text.remove_prefix(size);
    }
    while (!text.empty()) {
        const std::size_t size = TrailingCodePointSize(text);
        if (!IsWhiteSpace(Decode(text.substr(text.size() - size)))) break;
        text.remove_suffix(size);
    }
    return text;
}

std::string ReplacePlaceholder(std::string_view pattern, std::string_view baseName) {
    constexpr std::string_view placeholder = "{0}";
    std::string result;
    for (std::size_t at = pattern.find(placeholder); at != std::string_view::npos;
         at = pattern.find(placeholder)) {
        result.append(pattern.substr(0, at)).append(baseName);
        pattern.remove_prefix(at + placeholder.size());
    }
    return result.append(pattern);
}

}  // namespace Mensurae
