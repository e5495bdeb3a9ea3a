// The player's country for the leaderboard, looked up when the game scene starts: the
// saved "CodeCountry", else the system language's code (saved); then, only when the
// settings give a geocoding address and a location, the country of that location.
#pragma once
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

class GetCountryPlayer : public zs::Component {
public:
    std::string nameVarCodeCountry = "CodeCountry";
    std::string systemLanguage; // the system language's English name
    std::string geocodeUrl;     // "" = no geocoding
    std::optional<double> latitude, longitude;

    // The language step at once, the geocoding step-wise (never waited for).
    void CallStart();
    static std::string ToCountryCode(const std::string& language);
    bool geocoding() const { return geocoding_; }

private:
    zs::Routine Geocode();
    bool geocoding_ = false;
};
