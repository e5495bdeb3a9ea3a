/*
 * Picks the plural form a number needs and writes the number into it. The language's short code
 * selects a rule, the rule turns the count into a form index, and that index says how many '|' to
 * skip in the text. The chosen piece then goes through FillFieldInto, which also serves texts with
 * other named fields. The variants that return a string wrap the ones that write into a caller's
 * buffer.
 */
#include "localization/Counting.h"

#include "localization/AllLanguages.h"

#include <charconv>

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

// Must stay one above the highest index CountForm returns for the same rule; Arabic shares the
// default of 2.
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
        // The last two digits overrule the last one: 21 takes form 0 but 11 takes form 2, and 22
        // takes form 1 but 12 takes form 2.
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
    std::string out;
    CountTextInto(forms, language, n, out);
    return out;
}

void CountTextInto(std::string_view forms, int language, long long n, std::string& out) {
    int want = CountForm(language, n);
    size_t start = 0;
    // Each pass steps over one '|'. For form 2 of "a|b" the second search finds no bar, so start
    // stays on "b", the last form.
    for (size_t bar; want > 0 && (bar = forms.find('|', start)) != std::string_view::npos; --want) start = bar + 1;
    const size_t end = forms.find('|', start);
    const std::string_view form = forms.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    char digits[24];
    // The number keeps its sign here, though CountForm chose the form by its absolute value. 24
    // characters hold any 64-bit value with its sign.
    const auto [past, ec] = std::to_chars(digits, digits + sizeof digits, n);
    FillFieldInto(form, "n", std::string_view(digits, ec == std::errc() ? static_cast<size_t>(past - digits) : 0), out);
}

std::string FillField(std::string_view text, std::string_view field, std::string_view value) {
    std::string out;
    FillFieldInto(text, field, value, out);
    return out;
}

void FillFieldInto(std::string_view text, std::string_view field, std::string_view value, std::string& out) {
    // The first "{field}" of the text; none leaves the text as it is.
    size_t at = std::string_view::npos;
    // A '{' that opens another field is passed over and the search goes on behind it. The length
    // test comes before the closing brace is read, so a text ending in "{n" is no match.
    for (size_t from = 0; (from = text.find('{', from)) != std::string_view::npos; ++from)
        if (text.substr(from + 1, field.size()) == field && from + 1 + field.size() < text.size() &&
            text[from + 1 + field.size()] == '}') {
            at = from;
            break;
        }
    if (at == std::string_view::npos) {
        out.assign(text);
        return;
    }
    // The 2 counts the braces. Text and value are still read after out is first written, so
    // neither may view into out.
    out.assign(text.substr(0, at)).append(value).append(text.substr(at + field.size() + 2));
}
} // namespace Localization
