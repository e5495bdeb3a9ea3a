// The player's country code: first from the system language (a fixed table whose codes are
// stored and sent exactly as listed, odd ones included), then refined by reverse geocoding
// when the settings give a location and a geocoding address (none by default).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zs::online {

inline constexpr const char* kCodeCountryKey = "CodeCountry";

// The table's code for a system language name ("Czech" → "HK"); "Null" for a language not
// in the table (English, Spanish and Chinese among them).
std::string ToCountryCode(std::string_view language);

// The geocoding request for a location: the endpoint followed by "?latlng=lat,lng&sensor=true".
std::string GeocodeUrl(const std::string& endpoint, double latitude, double longitude);

// The country of a geocoding XML reply: status "OK", the first result's address component
// of type "country", its short_name when it is two capital letters. Anything else (not XML,
// a document type or entity declaration, no "OK", no country) gives nothing.
std::optional<std::string> CountryFromGeocodeXml(std::string_view xml);

} // namespace zs::online
