#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quantities/LocaleSymbols.h"

namespace {

// The browser writes a large negative number with a fraction, and its parts say which symbol is which. The
// answer is the fields joined by the unit separator (character 31), or an empty text for a locale it has no
// data for.
// clang-format off
EM_JS(char*, BrowserNumberSymbols, (const char* localeId), {
    const tag = UTF8ToString(localeId).replace(/_/g, "-");
    let supported = [];
    try {
        supported = Intl.NumberFormat.supportedLocalesOf([tag]);
    } catch (e) {
    }
    const language = tag.split("-")[0];
    const answer = (function() {
        if (supported.length == 0 || supported[0].split("-")[0] != language) return "";
        const format = new Intl.NumberFormat(tag, {maximumFractionDigits: 1});
        const part = function(value, type) {
            const found = format.formatToParts(value).find(function(p) { return p.type == type; });
            return found ? found.value : "";
        };
        const groups = format.formatToParts(1234567890).filter(function(p) { return p.type == "integer"; });
        const primary = groups.length > 1 ? groups[groups.length - 1].value.length : 0;
        const secondary = groups.length > 2 ? groups[groups.length - 2].value.length : primary;
        return [part(-1.5, "decimal"), part(1234567890, "group"), part(-1, "minusSign"), part(NaN, "nan"),
                part(Infinity, "infinity"), String(primary), String(secondary)].join(String.fromCharCode(31));
    })();
    const size = lengthBytesUTF8(answer) + 1;
    const text = _malloc(size);
    stringToUTF8(answer, text, size);
    return text;
});
// clang-format on

std::vector<std::string> Fields(std::string_view text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = text.find('\x1f', start)) != std::string_view::npos; start = end + 1)
        fields.emplace_back(text.substr(start, end - start));
    fields.emplace_back(text.substr(start));
    return fields;
}

}  // namespace

namespace Mensurae {

NumberSymbols ReadLocaleSymbols(const std::string& localeId) {
    const std::unique_ptr<char, void (*)(void*)> answer(BrowserNumberSymbols(localeId.c_str()), std::free);
    const std::vector<std::string> fields = Fields(answer.get());
    if (fields.size() != 7) return Culture::Invariant();
    NumberSymbols result;
    result.decimalSeparator = fields[0];
    result.groupSeparator = fields[1];
    result.minusSign = fields[2];
    result.nan = fields[3];
    result.infinity = fields[4];
    result.primaryGroupSize = std::atoi(fields[5].c_str());
    result.secondaryGroupSize = std::atoi(fields[6].c_str());
    return result;
}

}  // namespace Mensurae
