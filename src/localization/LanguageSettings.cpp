/*
 * Decides the language at start-up, applies later picks and tells the listeners about them.
 * LoadStartLanguage feeds Modules and the saved code into ChooseStartLanguage and writes the
 * result back, while ApplyLanguage takes a picked index and ends by raising LanguageChanged. Both
 * save through CurrentLanguageSaves. The save functions take no arguments and the plain ones read
 * Modules, so Modules must be updated before they are called.
 */
#include "localization/LanguageSettings.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "localization/AllLanguages.h"
#include "localization/SystemLanguage.h"

namespace Localization {
namespace {
constexpr const char* kCheckLanguageKey = "SaveCheckLanguage";
constexpr const char* kSetLanguageKey = "SaveSetLanguage";
constexpr const char* kDefaultShortCode = "EN";

struct Listeners {
    int next = 1;
    std::vector<std::pair<int, std::function<void()>>> list;
};
// Built on first use, so subscribing works even during static initialization.
Listeners& ChangeListeners() {
    static Listeners l;
    return l;
}
} // namespace

// With detection on, "German" maps to "DE"; if that index is supported, the result is that index
// with detected true. If it is not, the saved code decides and detected stays false, so detection
// remains on for the next start.
StartLanguage ChooseStartLanguage(int current, int autoCheckLang, std::string_view systemLanguage,
                                  std::string_view savedShortCode) {
    StartLanguage out{current, false};
    bool chosen = false;
    if (autoCheckLang == 1) {
        const int i = IndexOfShortCode(GameLanguageCodeOf(systemLanguage));
        if (IsSupportedLanguage(i)) {
            out = {i, true};
            chosen = true;
        }
    }
    if (!chosen) {
        const std::string_view code = savedShortCode.empty() ? std::string_view(kDefaultShortCode) : savedShortCode;
        const int found = IndexOfShortCode(code);
        const int i = found < 0 ? 0 : found;
        if (IsSupportedLanguage(i)) out.index = i;
    }
    if (out.index < 0) out.index = 0;
    return out;
}

LanguageSaves PlainLanguageSaves() {
    LanguageSaves s;
    s.loadSetLanguage = [] { return zs::Engine::Get().store().GetString(kSetLanguageKey, kDefaultShortCode); };
    s.saveCheckLanguage = [] { zs::Engine::Get().store().SetInt(kCheckLanguageKey, Modules::autoCheckLang); };
    s.saveSettings = [] {
        // The short code is stored rather than the index, so a saved choice still names the same
        // language if the table's order changes.
        zs::Engine::Get().store().SetString(
            kSetLanguageKey, AllLanguages::listLangShort[static_cast<size_t>(SafeLanguageIndex(Modules::indexLanguage))]);
    };
    return s;
}

const LanguageSaves& CurrentLanguageSaves() {
    static const LanguageSaves plain = PlainLanguageSaves();
    const LanguageSaves& set = Services::Get().languageSaves;
    // One filled member is enough to select the whole Services set. Its empty members are not
    // replaced by the plain ones, which is why callers test each function before calling it.
    return set.loadSetLanguage || set.saveCheckLanguage || set.saveSettings ? set : plain;
}

void LoadStartLanguage(std::string_view systemLanguage) {
    const LanguageSaves& saves = CurrentLanguageSaves();
    std::string saved;
    // The saved code is read only when detection does not decide.
    const bool detectable = Modules::autoCheckLang == 1 &&
                            IsSupportedLanguage(IndexOfShortCode(GameLanguageCodeOf(systemLanguage)));
    if (!detectable && saves.loadSetLanguage) saved = saves.loadSetLanguage();
    const StartLanguage choice = ChooseStartLanguage(Modules::indexLanguage, Modules::autoCheckLang, systemLanguage, saved);
    Modules::indexLanguage = choice.index;
    if (choice.detected) {
        // Switched off before saving, because the plain saveCheckLanguage writes this very value.
        Modules::autoCheckLang = 0;
        if (saves.saveCheckLanguage) saves.saveCheckLanguage();
        if (saves.saveSettings) saves.saveSettings();
    }
    // Comes after the index is settled, since the replacement name is taken in that language.
    // "Null" is a text here, not a null pointer.
    if (Modules::fbName == "Null")
        Modules::fbName = AllLanguages::topNoName[static_cast<size_t>(SafeLanguageIndex(Modules::indexLanguage))];
}

bool ApplyLanguage(int index) {
    if (index < 0 || index >= AllLanguages::kLanguageCount) {
        ZS_LOG_WARN("language list: index %d is not a language of the table; the language stays %d", index,
                    Modules::indexLanguage);
        return false;
    }
    Modules::indexLanguage = index;
    // Saved before the listeners run, so they find both Modules and the store already on the new
    // language.
    if (auto& save = CurrentLanguageSaves().saveSettings) save();
    LanguageChanged::Raise();
    return true;
}

int LanguageChanged::Subscribe(std::function<void()> fn) {
    Listeners& l = ChangeListeners();
    // Tokens count up and are not reused, so an old token cannot remove a later listener.
    const int token = l.next++;
    l.list.emplace_back(token, std::move(fn));
    return token;
}

void LanguageChanged::Unsubscribe(int token) {
    auto& list = ChangeListeners().list;
    list.erase(std::remove_if(list.begin(), list.end(), [token](const auto& p) { return p.first == token; }), list.end());
}

void LanguageChanged::Raise() {
    // Walks a copy, so listeners may change the live list meanwhile. The check against the live
    // list skips those already removed: if listener 1 unsubscribes 2, then 2 is not called but 3
    // still is. One added during the round waits for the next Raise.
    const auto copy = ChangeListeners().list;
    for (const auto& [token, fn] : copy) {
        const auto& now = ChangeListeners().list;
        const bool still = std::any_of(now.begin(), now.end(), [t = token](const auto& p) { return p.first == t; });
        if (still && fn) fn();
    }
}
} // namespace Localization
