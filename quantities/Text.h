#pragma once

#include <string>
#include <string_view>

namespace Mensurae {

// Trim for text that starts or ends outside ASCII.
std::string_view TrimUnicode(std::string_view text);

// Removes white space (ASCII and the Unicode space characters, in UTF-8) from both ends. Most text is ASCII
// at both ends and needs no decoding.
inline std::string_view Trim(std::string_view text) {
    const auto isAsciiSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isAsciiSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isAsciiSpace(text.back()))
        text.remove_suffix(1);
    const auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    return text.empty() || (isAscii(text.front()) && isAscii(text.back())) ? text : TrimUnicode(text);
}

// The pattern with every "{0}" replaced by the given base name.
std::string ReplacePlaceholder(std::string_view pattern, std::string_view baseName);

}  // namespace Mensurae
