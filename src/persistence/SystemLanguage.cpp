/*
 * Derives a short language code from the process's environment in three steps: pick a locale name,
 * reduce it to a language name, then look that name up in a code table. The steps share no state
 * beyond constant tables, and failure travels as ordinary text: no locale gives "", which becomes
 * "Unknown" and finally "Null".
 */
#include "persistence/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace zs {
namespace {
// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF,
// which a plain char can hold.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Turns down the names that carry no language, including forms with a codeset such as "C.UTF-8",
// which the prefix test catches. The comparison is case-sensitive.
bool IsRealLocale(std::string_view s) { return !s.empty() && s != "C" && s != "POSIX" && s.rfind("C.", 0) != 0; }

struct LangRow {
    const char* iso;  // ISO 639 code of the locale name
    const char* name; // language name
};
// Locale language codes to language names (both ISO 639-1 and the old codes some
// systems still use).
constexpr LangRow kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},   {"lt", "Lithuanian"}, {"no", "Norwegian"},  {"nb", "Norwegian"},  {"nn", "Norwegian"},
    {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
};

// The name column is matched exactly against LanguageNameFromLocale's results, so a spelling
// changed in one table must change in the other.
struct CodeRow {
    const char* name;
    const char* code;
};
// The codes are stored and sent exactly as the leaderboard knows them (Czech "HK",
// Greek "JR", Bulgarian "BJ", Faroese "FU", Basque "US" included).
constexpr CodeRow kCodes[] = {
    {"Afrikaans", "ZA"}, {"Arabic", "SA"},    {"Basque", "US"},     {"Belarusian", "BY"}, {"Bulgarian", "BJ"},
    {"Catalan", "ES"},   {"Chinese", "CN"},   {"Czech", "HK"},      {"Danish", "DK"},     {"Dutch", "BE"},
    {"Estonian", "EE"},  {"Faroese", "FU"},   {"Finnish", "FI"},    {"French", "FR"},     {"German", "DE"},
    {"Greek", "JR"},     {"Hebrew", "IL"},    {"Hungarian", "HU"},  {"Icelandic", "IS"},  {"Indonesian", "ID"},
    {"Italian", "IT"},   {"Japanese", "JP"},  {"Korean", "KR"},     {"Latvian", "LV"},    {"Lithuanian", "LT"},
    {"Norwegian", "NO"}, {"Polish", "PL"},    {"Portuguese", "PT"}, {"Romanian", "RO"},   {"Russian", "RU"},
    {"SerboCroatian", "SP"}, {"Slovak", "SK"}, {"Slovenian", "SI"}, {"Swedish", "SE"},    {"Thai", "TH"},
    {"Turkish", "TR"},   {"Ukrainian", "UA"}, {"Vietnamese", "VN"},
};
} // namespace

// The first variable with a usable value wins. One that is unset, empty or a "C" locale falls
// through to the next, so LC_ALL=C with LANG=fr_FR.UTF-8 still gives the French locale.
std::string SystemLocaleName() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v) continue;
        std::string_view value(v);
        // LANGUAGE is a priority list ("fr:en"); its first entry is the language asked for.
        if (std::string_view(var) == "LANGUAGE") value = value.substr(0, value.find(':'));
        if (IsRealLocale(value)) return std::string(value);
    }
    return "";
}

std::string LanguageNameFromLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]; BCP 47 style "zh-Hant-TW" is read too.
    const std::string l = Lower(locale.substr(0, locale.find_first_of(".@")));
    const std::string lang = l.substr(0, l.find_first_of("_-"));
    if (lang == "zh") {
        // The size test keeps substr(3) from throwing on a bare "zh"; anything longer has its
        // separator at index 2.
        const std::string rest = l.size() > 2 ? l.substr(3) : "";
        if (rest.empty()) return "Chinese";
        // Script is searched for anywhere, but a region must be the whole remainder: "zh_TW"
        // leaves "tw" and is Traditional, while "zh-Hans-HK" leaves "hans-hk" and is Simplified.
        if (rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" || rest == "mo")
            return "ChineseTraditional";
        return "ChineseSimplified";
    }
    // The rows are lower-case, which is why the locale was lowered first.
    for (const auto& row : kLanguages)
        if (lang == row.iso) return row.name;
    return "Unknown";
}

std::string ToCountryCode(const std::string& languageName) {
    for (const auto& row : kCodes)
        if (languageName == row.name) return row.code;
    // A name without a row, such as "English", also ends here; callers get the text "Null", not an
    // empty string.
    return "Null";
}

// For example, "pt_BR.UTF-8" becomes "Portuguese" and then "PT": the territory plays no part
// outside Chinese.
std::string SystemLanguageCode() { return ToCountryCode(LanguageNameFromLocale(SystemLocaleName())); }
} // namespace zs
