#pragma once
// Suggestions for misspelt keys in content files. A key that names nothing is refused; when a known key
// is only a slip of the fingers away ("NoHieght" for "NoHeight"), the error says which one was meant.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Edits (insert, delete, replace, swap two neighbours) that turn one word into the other, ignoring case.
int TypingDistance(std::string_view a, std::string_view b);

// The known name closest to `written`, or "" when none is close enough to be a plausible typo: at most
// one edit per three letters of the longer word. Ties go to the name listed first.
std::string_view NearestName(std::string_view written, std::span<const std::string_view> known);

// "unknown key \"NoHieght\"; did you mean \"NoHeight\"?", or without the question when nothing is close.
std::string UnknownKeyMessage(std::string_view key, std::span<const std::string_view> known);
std::string UnknownKeyMessage(std::string_view key, std::initializer_list<const char*> known);

// The suggestion part alone ("; did you mean \"NoHeight\"?" or ""), for messages worded otherwise.
std::string DidYouMean(std::string_view written, std::span<const std::string_view> known);

}  // namespace engine
