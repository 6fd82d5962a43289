#include "quantities/Culture.h"

#include "quantities/LocaleSymbols.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace Mensurae {
namespace {

// "de_DE.UTF-8@euro" and "de-DE" both name the locale "de_DE".
std::string LocaleId(std::string_view localeName) {
    std::string id(localeName.substr(0, localeName.find_first_of(".@")));
    std::replace(id.begin(), id.end(), '-', '_');
    return id;
}

bool IsInvariantName(std::string_view localeName) {
    const std::string id = LocaleId(localeName);
    return id.empty() || id == "C" || id == "POSIX";
}

// Symbols are kept for the life of the process, so references handed out stay valid after a switch.
const NumberSymbols& SymbolsFor(std::string_view localeName) {
    if (IsInvariantName(localeName)) return Culture::Invariant();
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<const NumberSymbols>, std::less<>> cache;
    const std::string id = LocaleId(localeName);
    const std::lock_guard lock(mutex);
    auto found = cache.find(id);
    if (found == cache.end()) {
        found = cache.emplace(id, std::make_unique<const NumberSymbols>(ReadLocaleSymbols(id))).first;
    }
    return *found->second;
}

std::string_view EnvironmentLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

std::atomic<const NumberSymbols*>& CurrentSymbols() {
    static std::atomic<const NumberSymbols*> current{&SymbolsFor(EnvironmentLocaleName())};
    return current;
}

}  // namespace

void Culture::SetCurrentFromEnvironment() {
    SetCurrent(EnvironmentLocaleName());
}

void Culture::SetCurrent(std::string_view localeName) {
    CurrentSymbols().store(&SymbolsFor(localeName), std::memory_order_release);
}

const NumberSymbols& Culture::Current() {
    return *CurrentSymbols().load(std::memory_order_acquire);
}

const NumberSymbols& Culture::Invariant() {
    static const NumberSymbols invariant;
    return invariant;
}

}  // namespace Mensurae
