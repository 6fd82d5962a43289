#include "quantities/LocaleSymbols.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>

#include <algorithm>
#include <memory>

namespace Mensurae {
namespace {

std::string Utf8(const icu::DecimalFormatSymbols& symbols,
                 icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
    std::string text;
    symbols.getConstSymbol(which).toUTF8String(text);
    return text;
}

}  // namespace

NumberSymbols ReadLocaleSymbols(const std::string& localeId) {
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

}  // namespace Mensurae
