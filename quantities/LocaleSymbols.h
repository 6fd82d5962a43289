#pragma once
// Where a culture's number symbols come from: the ICU locale data on the desktop, the browser's
// Intl.NumberFormat on the page.
#include <string>

#include "quantities/Culture.h"

namespace Mensurae {

// The symbols of the locale "de_DE", "en_IN", ...; the invariant culture's for a locale without data.
NumberSymbols ReadLocaleSymbols(const std::string& localeId);

}  // namespace Mensurae
