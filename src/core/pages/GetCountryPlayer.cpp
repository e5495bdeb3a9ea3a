/*
 * Settles the saved country code in two stages: a quick guess from the system language, then a web
 * lookup by location that overwrites it on success.
 */
#include "core/pages/GetCountryPlayer.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Web.h"
#include "online/CountryCode.h"
#include "persistence/SaveLoadData.h"

std::string GetCountryPlayer::ToCountryCode(const std::string& language) { return zs::online::ToCountryCode(language); }

void GetCountryPlayer::CallStart() {
    const std::string saved = SaveLoadData::LoadData(nameVarCodeCountry, false);
    // The text "Null" counts as no saved code; any other saved value is kept.
    if (saved.empty() || saved == "Null")
        SaveLoadData::SaveData(nameVarCodeCountry, ToCountryCode(systemLanguage), false);
    if (!geocodeUrl.empty() && latitude && longitude && !geocoding_) {
        // Set before the routine starts, so a second CallStart cannot begin another lookup
        // meanwhile.
        geocoding_ = true;
        StartRoutine(Geocode());
    }
}

zs::Routine GetCountryPlayer::Geocode() {
    auto r = engine().web().Get(zs::online::GeocodeUrl(geocodeUrl, *latitude, *longitude));
    co_await zs::WaitWeb(r);
    // Cleared before the early return, so a failed request does not block later lookups.
    geocoding_ = false;
    if (!r->ok) co_return; // the language's code stays
    if (auto code = zs::online::CountryFromGeocodeXml(r->text)) {
        SaveLoadData::SaveData(nameVarCodeCountry, *code, false);
        ZS_LOG_INFO("country: %s from geocoding", code->c_str());
    }
}
