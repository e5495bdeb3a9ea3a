// Choosing the game's language at start-up and keeping the choice. The choice itself is a
// pure function; where the setting is stored goes through LanguageSaves, so the plain
// engine store can be swapped for the enciphered saves without touching the callers.
// Main thread only.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/state/Services.h"

namespace Localization {
struct StartLanguage {
    int index = 0;         // the language to use
    bool detected = false; // taken from the system language: detection goes off for later starts
};

// The start-up rule. With detection on (autoCheckLang 1) the system language itself selects
// the game's language when the game has it (GameLanguageCodeOf). Otherwise the saved short code does
// ("EN" when never saved): a code not in the list means English, an unsupported language
// keeps `current`. A negative result becomes 0.
StartLanguage ChooseStartLanguage(int current, int autoCheckLang, std::string_view systemLanguage,
                                  std::string_view savedShortCode);

// How the language setting reaches the saves: Services::languageSaves, which the save code
// fills when it starts (enciphered copies, all settings at once). Plain saves use the
// engine store with the plain keys "SaveCheckLanguage" and "SaveSetLanguage".
using LanguageSaves = Services::LanguageSaves;
LanguageSaves PlainLanguageSaves();
// The saves in use: Services' member, or the plain ones while it is unset.
const LanguageSaves& CurrentLanguageSaves();

// The language step of the start-up load: applies ChooseStartLanguage to Modules
// (indexLanguage, autoCheckLang), saves when the system language was taken, and gives a
// player without a name the localized "no name". Keeps the chosen index: nothing after
// this resets it.
void LoadStartLanguage(std::string_view systemLanguage);

// Applies a language the player picked: Modules::indexLanguage, saved, then every
// listener of LanguageChanged. An index outside the table is refused (logged) and changes
// nothing; returns whether the language was applied.
bool ApplyLanguage(int index);

// Pages that show texts refresh them when the language changes. Listeners are called in
// the order they subscribed; a listener may unsubscribe while being called.
struct LanguageChanged {
    static int Subscribe(std::function<void()> fn); // returns a token
    static void Unsubscribe(int token);
    static void Raise();
};
} // namespace Localization
