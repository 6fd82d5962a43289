#include "engine/core/NearestName.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ContentJson.h"

namespace engine {

namespace {

bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

int TypingDistance(std::string_view a, std::string_view b) {
    // Three rows of the optimal-string-alignment table: the row before last is needed for swaps.
    const size_t n = b.size();
    std::vector<int> older(n + 1), previous(n + 1), current(n + 1);
    for (size_t j = 0; j <= n; ++j)
        previous[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (size_t j = 1; j <= n; ++j) {
            const int replace = previous[j - 1] + (SameLetter(a[i - 1], b[j - 1]) ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
            if (i > 1 && j > 1 && SameLetter(a[i - 1], b[j - 2]) && SameLetter(a[i - 2], b[j - 1]))
                current[j] = std::min(current[j], older[j - 2] + 1);
        }
        std::swap(older, previous);
        std::swap(previous, current);
    }
    return previous[n];
}

std::string_view NearestName(std::string_view written, std::span<const std::string_view> known) {
    std::string_view best;
    int bestDistance = 0;
    for (std::string_view name : known) {
        const int distance = TypingDistance(written, name);
        const int allowed = static_cast<int>(std::max(written.size(), name.size()) / 3);
        if (distance > allowed) continue;
        if (best.empty() || distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

std::string DidYouMean(std::string_view written, std::span<const std::string_view> known) {
    const std::string_view nearest = NearestName(written, known);
    return nearest.empty() ? std::string() : "; did you mean \"" + std::string(nearest) + "\"?";
}

std::string UnknownKeyMessage(std::string_view key, std::span<const std::string_view> known) {
    return "unknown key \"" + QuoteText(std::string(key)) + "\"" + DidYouMean(key, known);
}

std::string UnknownKeyMessage(std::string_view key, std::initializer_list<const char*> known) {
    const std::vector<std::string_view> names(known.begin(), known.end());
    return UnknownKeyMessage(key, names);
}

}  // namespace engine
