/*
 * Turns the locale environment into an English language name, and that name into either a country
 * code or the game's short code. SystemLocaleName picks the first usable variable,
 * LanguageNameOfLocale reduces its text to a name, and CountryCodeOfLanguage and
 * GameLanguageCodeOf look the name up in separate tables. The names are the link between these
 * steps and are compared exactly, so a spelling changed in one table must be changed in the
 * others. Nothing is cached: each call reads the environment again.
 */
#include "localization/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace Localization {
namespace {
// ISO 639 codes of the languages the game knows by name (the old codes some systems still
// use included). Chinese is told apart by its written form, below.
constexpr std::pair<std::string_view, std::string_view> kIsoToName[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},   {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"no", "Norwegian"},
    {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
};

// The country lookup table of system language to code.
constexpr std::pair<std::string_view, std::string_view> kNameToCode[] = {
    {"Afrikaans", "ZA"},  {"Arabic", "SA"},    {"Basque", "US"},     {"Belarusian", "BY"}, {"Bulgarian", "BJ"},
    {"Catalan", "ES"},    {"Chinese", "CN"},   {"Czech", "HK"},      {"Danish", "DK"},     {"Dutch", "BE"},
    {"Estonian", "EE"},   {"Faroese", "FU"},   {"Finnish", "FI"},    {"French", "FR"},     {"German", "DE"},
    {"Greek", "JR"},      {"Hebrew", "IL"},    {"Hungarian", "HU"},  {"Icelandic", "IS"},  {"Indonesian", "ID"},
    {"Italian", "IT"},    {"Japanese", "JP"},  {"Korean", "KR"},     {"Latvian", "LV"},    {"Lithuanian", "LT"},
    {"Norwegian", "NO"},  {"Polish", "PL"},    {"Portuguese", "PT"}, {"Romanian", "RO"},   {"Russian", "RU"},
    {"SerboCroatian", "SP"}, {"Slovak", "SK"}, {"Slovenian", "SI"},  {"Swedish", "SE"},    {"Thai", "TH"},
    {"Turkish", "TR"},    {"Ukrainian", "UA"}, {"Vietnamese", "VN"},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "C", "POSIX" and "C.<codeset>" name no language.
bool IsRealLocale(std::string_view s) {
    const std::string l = Lower(s);
    // rfind with position 0 tests only the start of the text, so "C.UTF-8" is rejected while
    // "ca_ES" passes.
    return !l.empty() && l != "c" && l != "posix" && l.rfind("c.", 0) != 0;
}

// zh[_-]rest: the script decides when given ("hant" traditional), else the territory.
std::string ChineseName(std::string_view rest) {
    // Expects lower-case text without codeset or modifier, as LanguageNameOfLocale passes it.
    // "hant-hk" is traditional by its script and "tw" by its territory, while "hans_hk" matches
    // neither test and is simplified: a territory counts only when it stands alone.
    if (rest.empty()) return "Chinese";
    if (rest.find("hant") != std::string_view::npos || rest == "tw" || rest == "hk" || rest == "mo")
        return "ChineseTraditional";
    return "ChineseSimplified";
}
} // namespace

std::string SystemLocaleName(const EnvLookup& env) {
    // The order is the priority. A variable that is unset, empty or set to "C" does not end the
    // search: with LC_ALL "C" and LANG "de_DE.UTF-8" the result is "de_DE.UTF-8".
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An empty EnvLookup counts as an environment with nothing set; calling it would throw.
        const char* v = env ? env(var) : nullptr;
        if (!v) continue;
        std::string_view value = v;
        // LANGUAGE is a priority list ("fr:en"); its first entry is the language asked for.
        if (std::string_view(var) == "LANGUAGE") value = value.substr(0, value.find(':'));
        // Returned in its original spelling, codeset included; LanguageNameOfLocale does the
        // trimming and lower-casing.
        if (IsRealLocale(value)) return std::string(value);
    }
    return "";
}

std::string SystemLocaleName() {
    return SystemLocaleName([](const char* name) -> const char* { return std::getenv(name); });
}

std::string LanguageNameOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; BCP 47 forms use '-' and may carry a script.
    const std::string full = Lower(locale.substr(0, locale.find_first_of(".@")));
    const std::string_view l = full;
    const size_t end = l.find_first_of("_-");
    const std::string_view lang = l.substr(0, end);
    // Handled before the table, which has no "zh" entry: Chinese needs the rest of the locale,
    // which the other languages ignore.
    if (lang == "zh") return ChineseName(end == std::string_view::npos ? std::string_view() : l.substr(end + 1));
    for (const auto& [iso, name] : kIsoToName)
        if (iso == lang) return std::string(name);
    return "Unknown";
}

std::string SystemLanguageName(const EnvLookup& env) { return LanguageNameOfLocale(SystemLocaleName(env)); }

std::string SystemLanguageName() { return LanguageNameOfLocale(SystemLocaleName()); }

// The "Null" for an unlisted name is an ordinary four-letter text, so callers must compare with it
// rather than test for empty.
std::string CountryCodeOfLanguage(std::string_view languageName) {
    for (const auto& [name, code] : kNameToCode)
        if (name == languageName) return std::string(code);
    return "Null";
}

// The view returned points to a string literal, so it stays valid after the call and does not
// depend on the argument. "ChineseTraditional" is left out of the table on purpose and takes the
// same path as an unknown name.
std::string_view GameLanguageCodeOf(std::string_view languageName) {
    static constexpr std::pair<std::string_view, std::string_view> kGameLanguages[] = {
        {"English", "EN"},  {"Russian", "RU"}, {"French", "FR"},   {"German", "DE"},
        {"Spanish", "ES"},  {"Portuguese", "PT"}, {"Arabic", "SA"}, {"Japanese", "JP"},
        {"Korean", "KR"},   {"Chinese", "CN"}, {"ChineseSimplified", "CN"}, {"Vietnamese", "VN"},
    };
    for (const auto& [name, code] : kGameLanguages)
        if (name == languageName) return code;
    return "";
}
} // namespace Localization
