// The track's saved resume point: the five values and their texts. Reads and writes go
// through Store(), the guarded (enciphered) store wrapper unless a test replaces it.
#pragma once
#include <functional>
#include <string>

namespace TrackSave {
inline constexpr const char* kIndexType = "SaveIndexTypeTerrain";
inline constexpr const char* kIndexRun = "SaveIndexRunTerrain";
inline constexpr const char* kPointRun = "SavePointRunTerrain";
inline constexpr const char* kPointHero = "SavePointHeroTerrain";
inline constexpr const char* kCodeRun = "SaveCodeRunTerrain";

// Replaceable store access: (key, text) and key → text ("" when absent).
struct Access {
    std::function<void(const std::string& key, const std::string& text)> save;
    std::function<std::string(const std::string& key)> load;
};
Access& Store();

// A length in whole thousandths, rounded, signed ("-2500" for -2.5).
std::string FormatThousandths(float value);
// The reverse; a leading "-" negates (every "-" is dropped first); bad text reads as 0.
float ParseThousandths(const std::string& text);
int ParseInt(const std::string& text, int def);

// Writes the five Modules fields of the resume point.
void SaveResumePoint();
// Reads them back into Modules (what the start-up load does).
void LoadResumePoint();
} // namespace TrackSave
