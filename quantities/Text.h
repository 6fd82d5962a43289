#pragma once

#include <string>
#include <string_view>

namespace Mensurae {

// Removes white space (ASCII and the Unicode space characters, in UTF-8) from both ends.
std::string_view Trim(std::string_view text);

// The pattern with every "{0}" replaced by the given base name.
std::string ReplacePlaceholder(std::string_view pattern, std::string_view baseName);

}  // namespace Mensurae
