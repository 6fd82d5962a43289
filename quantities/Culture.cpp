#include "quantities/Culture.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace Mensurae {
namespace {

// "de_DE.UTF-8@euro" and "de-DE" both name the ICU locale "de_DE".
std::string IcuLocaleId(std::string_view localeName) {
    std::string id(localeName.substr(0, localeName.find_first_of(".@")));
    std::replace(id.begin(), id.end(), '-', '_');
    return id;
}

bool IsInvariantName(std::string_view localeName) {
    const std::string id = IcuLocaleId(localeName);
    return id.empty() || id == "C" || id == "POSIX";
}

std::string Utf8(const icu::DecimalFormatSymbols& symbols,
                 icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
    std::string text;
    symbols.getConstSymbol(which).toUTF8String(text);
    return text;
}

NumberSymbols ReadSymbols(const std::string& localeId) {
    const icu::Locale locale = icu::Locale::createCanonical(localeId.c_str());
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(locale, status);
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
    const auto* decimal = dynamic_cast<const icu::DecimalFormat*>(format.get());
    if (U_FAILURE(status) || decimal == nullptr) return Culture::Invariant();
    // For a language it has no data for, ICU answers with its default locale, which follows the environment;
    // an unknown name means the invariant culture instead.
    UErrorCode actualStatus = U_ZERO_ERROR;
    const icu::Locale actual = symbols.getLocale(ULOC_ACTUAL_LOCALE, actualStatus);
    if (U_FAILURE(actualStatus) || std::string_view(actual.getLanguage()) != locale.getLanguage()) {
        return Culture::Invariant();
    }

    NumberSymbols result;
    result.decimalSeparator = Utf8(symbols, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    result.groupSeparator = Utf8(symbols, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
    result.minusSign = Utf8(symbols, icu::DecimalFormatSymbols::kMinusSignSymbol);
    result.nan = Utf8(symbols, icu::DecimalFormatSymbols::kNaNSymbol);
    result.infinity = Utf8(symbols, icu::DecimalFormatSymbols::kInfinitySymbol);
    result.primaryGroupSize = decimal->isGroupingUsed() ? std::max(decimal->getGroupingSize(), 0) : 0;
    const int secondary = decimal->getSecondaryGroupingSize();
    result.secondaryGroupSize = secondary > 0 ? secondary : result.primaryGroupSize;
    return result;
}

// Symbols are kept for the life of the process, so references handed out stay valid after a switch.
const NumberSymbols& SymbolsFor(std::string_view localeName) {
    if (IsInvariantName(localeName)) return Culture::Invariant();
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<const NumberSymbols>, std::less<>> cache;
    const std::string id = IcuLocaleId(localeName);
    const std::lock_guard lock(mutex);
    auto found = cache.find(id);
    if (found == cache.end()) {
        found = cache.emplace(id, std::make_unique<const NumberSymbols>(ReadSymbols(id))).first;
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
