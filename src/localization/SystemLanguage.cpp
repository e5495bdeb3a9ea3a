#include "localization/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace Localization {
namespace {
// ISO 639 codes of the languages the game knows by name.
constexpr std::pair<std::string_view, std::string_view> kIsoToName[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"zh", "Chinese"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
    {"en", "English"},   {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
    {"de", "German"},    {"el", "Greek"},      {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},
    {"is", "Icelandic"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},
    {"ko", "Korean"},    {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"nn", "Norwegian"},
    {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},
    {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"},
    {"sk", "Slovak"},    {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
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
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
} // namespace

std::string LanguageNameOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; BCP 47 forms use '-' and may carry a script.
    const std::string full = Lower(locale);
    const std::string_view l = full;
    if (l.empty() || l == "c" || l == "posix" || l.rfind("c.", 0) == 0) return "Unknown";
    const size_t end = l.find_first_of("_-.@");
    const std::string_view lang = l.substr(0, end);
    for (const auto& [iso, name] : kIsoToName) {
        if (iso != lang) continue;
        if (iso == "zh") {
            // Simplified Chinese is the game's "CN"; the traditional script is a language of its own.
            const bool traditional = l.find("hant") != std::string_view::npos || l.find("_tw") != std::string_view::npos ||
                                     l.find("_hk") != std::string_view::npos || l.find("_mo") != std::string_view::npos ||
                                     l.find("-tw") != std::string_view::npos || l.find("-hk") != std::string_view::npos ||
                                     l.find("-mo") != std::string_view::npos;
            return traditional ? "ChineseTraditional" : "Chinese";
        }
        return std::string(name);
    }
    return "Unknown";
}

std::string SystemLanguageName(const EnvLookup& env) {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = env ? env(var) : nullptr;
        if (!v || !*v) continue;
        std::string_view value = v;
        if (std::string_view(var) == "LANGUAGE") value = value.substr(0, value.find(':')); // a priority list
        if (value.empty()) continue;
        return LanguageNameOfLocale(value);
    }
    return "Unknown";
}

std::string SystemLanguageName() {
    return SystemLanguageName([](const char* name) -> const char* { return std::getenv(name); });
}

std::string CountryCodeOfLanguage(std::string_view languageName) {
    for (const auto& [name, code] : kNameToCode)
        if (name == languageName) return std::string(code);
    return "Null";
}
} // namespace Localization
