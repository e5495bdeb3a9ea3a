/*
 * Moves five Modules fields to and from key/text pairs through the shared Access object, so
 * replacing its functions redirects saving and loading alike. Lengths travel as whole thousandths,
 * and SaveResumePoint and LoadResumePoint must keep the same key and format for each field.
 */
#include "track/TrackSave.h"

#include <cmath>
#include <cstdlib>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "persistence/SaveLoadData.h"

namespace TrackSave {
Access& Store() {
    // The start-up load reads the resume point guarded, so it is written guarded.
    static Access access{
        [](const std::string& key, const std::string& text) { SaveLoadData::SaveData(key, text, true); },
        [](const std::string& key) { return SaveLoadData::LoadData(key, true); }};
    return access;
}

// Halves round away from zero: 0.0625 becomes 62.5, then "63".
std::string FormatThousandths(float value) {
    return std::to_string(static_cast<long long>(std::llround(static_cast<double>(value) * 1000.0)));
}

// The whole text must be a number: "12x" stops strtol before the end and gives `def`, as empty
// text does.
int ParseInt(const std::string& text, int def) {
    if (text.empty()) return def;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0') return def;
    return static_cast<int>(v);
}

// Only a first-character "-" sets the sign: "-2500" leaves digits "2500" and gives -2.5.
float ParseThousandths(const std::string& text) {
    bool negative = !text.empty() && text[0] == '-';
    std::string digits;
    for (char c : text)
        if (c != '-') digits += c;
    const int v = ParseInt(digits, 0);
    return static_cast<float>(negative ? -v : v) / 1000.0f;
}

namespace {
// The keys are written into kept room: saving the resume point at a run's end builds no text.
std::string g_key(48, '\0');
// Every call overwrites the one shared buffer, so a returned key holds only until the next call.
const std::string& Key(const char* key) { return g_key.assign(key); }
} // namespace

void SaveResumePoint() {
    auto& a = Store();
    a.save(Key(kIndexType), std::to_string(Modules::indexTypeTerrain));
    a.save(Key(kIndexRun), std::to_string(Modules::indexRunTerrain));
    a.save(Key(kPointRun), FormatThousandths(Modules::pointRunTerrain));
    a.save(Key(kPointHero), FormatThousandths(Modules::pointHeroTerrain));
    a.save(Key(kCodeRun), Modules::listCodeTerrain);
}

void LoadResumePoint() {
    auto& a = Store();
    Modules::indexTypeTerrain = ParseInt(a.load(kIndexType), 0);
    Modules::indexRunTerrain = ParseInt(a.load(kIndexRun), 0);
    Modules::pointRunTerrain = ParseThousandths(a.load(kPointRun));
    Modules::pointHeroTerrain = ParseThousandths(a.load(kPointHero));
    Modules::listCodeTerrain = a.load(kCodeRun);
}
} // namespace TrackSave
