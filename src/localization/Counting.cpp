#include "localization/Counting.h"

#include "localization/AllLanguages.h"

namespace Localization {
namespace {
enum class Rule { None, OneOther, ZeroOneOther, Slavic, Arabic };

Rule RuleOf(int language) {
    const std::string& code = AllLanguages::listLangShort[static_cast<size_t>(SafeLanguageIndex(language))];
    if (code == "RU") return Rule::Slavic;
    if (code == "FR") return Rule::ZeroOneOther;
    if (code == "SA") return Rule::Arabic;
    if (code == "JP" || code == "KR" || code == "CN" || code == "VN") return Rule::None;
    return Rule::OneOther;
}
} // namespace

int CountFormCount(int language) {
    switch (RuleOf(language)) {
    case Rule::None: return 1;
    case Rule::Slavic: return 3;
    default: return 2;
    }
}

int CountForm(int language, long long n) {
    if (n < 0) n = -n;
    const long long tens = n % 100, ones = n % 10;
    switch (RuleOf(language)) {
    case Rule::None: return 0;
    case Rule::OneOther: return n == 1 ? 0 : 1;
    case Rule::ZeroOneOther: return n <= 1 ? 0 : 1;
    case Rule::Slavic:
        if (ones == 1 && tens != 11) return 0;
        if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) return 1;
        return 2;
    case Rule::Arabic:
        // The plural goes with 0 and with 2 to 10 (of each hundred); 1, 11 and up, and the
        // round hundreds take the singular ("500 عملة").
        return n == 0 || (tens >= 2 && tens <= 10) ? 1 : 0;
    }
    return 0;
}

std::string CountText(std::string_view forms, int language, long long n) {
    int want = CountForm(language, n);
    size_t start = 0;
    for (size_t bar; want > 0 && (bar = forms.find('|', start)) != std::string_view::npos; --want) start = bar + 1;
    const size_t end = forms.find('|', start);
    const std::string_view form = forms.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    return FillField(form, "n", std::to_string(n));
}

std::string FillField(std::string_view text, std::string_view field, std::string_view value) {
    const std::string mark = "{" + std::string(field) + "}";
    std::string out(text);
    if (const size_t at = out.find(mark); at != std::string::npos) out.replace(at, mark.size(), value);
    return out;
}
} // namespace Localization
