// Modules' saved values: the Save… family (one guarded key per field, saved the moment it
// changes), the start-up load LoadDataSave, and the six-integer date-times.
#include <cmath>
#include <string>
#include <vector>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "localization/AllLanguages.h"
#include "localization/SystemLanguage.h"
#include "persistence/DateTimeText.h"
#include "persistence/Persistence.h"
#include "persistence/SaveLoadData.h"

namespace {
zs::IKeyValueStore& Store() { return zs::Engine::Get().store(); }

void Save(const char* key, const std::string& text) { SaveLoadData::SaveData(key, text, true); }
void Save(const char* key, int value) { Save(key, std::to_string(value)); }

// The guarded value, or `def` when it is absent, edited or foreign.
std::string Load(const char* key, const std::string& def) {
    std::string v = SaveLoadData::LoadData(key, true);
    return v.empty() ? def : v;
}
int LoadInt(const char* key, const char* def) { return Modules::IntParseFast(Load(key, def)); }

std::string Join(const std::vector<std::string>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ';';
        out += list[i];
    }
    return out;
}

// Split at ";" keeping empty pieces: "" gives one empty entry, "a;b" two.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == ';') out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// Positions on the track are stored as signed thousandths.
std::string Thousandths(float value) { return std::to_string(std::lround(static_cast<double>(value) * 1000.0)); }
float FromThousandths(const std::string& text) {
    if (!text.empty() && text[0] == '-') {
        std::string digits;
        for (char c : text)
            if (c != '-') digits += c;
        return -static_cast<float>(Modules::IntParseFast(digits)) / 1000.0f;
    }
    return static_cast<float>(Modules::IntParseFast(text)) / 1000.0f;
}

std::string WithoutSpaces(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}
} // namespace

// ---------------------------------------------------------------- the Save… family
void Modules::SaveScore() { Save("SaveScore", std::to_string(std::llround(totalScore))); }
void Modules::SaveCoin() {
    Save("SaveCoin", totalCoin);
    DataUpdater();
}
void Modules::SaveKey() {
    Save("SaveKey", totalKey);
    DataUpdater();
}
void Modules::SaveSkis() { Save("SaveSkis", totalSkis); }
void Modules::SaveHeadStart() { Save("SaveHeadStart", totalHeadStart); }
void Modules::SaveScoreBooster() { Save("SaveScoreBooster", totalScoreBooster); }
void Modules::SaveBodyHero() { Save("SaveBodyHero", codeHeroUse); }
void Modules::SaveSkisHero() { Save("SaveSkisHero", codeSkisUse); }
void Modules::SaveLevelRocket() { Save("SaveLevelRocket", levelUpgradeRocket); }
void Modules::SaveLevelPower() { Save("SaveLevelPower", levelUpgradePower); }
void Modules::SaveLevelMagnet() { Save("SaveLevelMagnet", levelUpgradeMagnet); }
void Modules::SaveLevelXPoint() { Save("SaveLevelXPoint", levelUpgradeXPoint); }
void Modules::SaveLevelCable() { Save("SaveLevelCable", levelUpgradeCable); }
void Modules::SaveLevelSkis() { Save("SaveLevelSkis", levelUpgradeSkis); }
void Modules::SaveHearts() { Save("SaveHearts", totalHearts); }
void Modules::SaveCrowns() { Save("SaveCrowns", totalCrowns); }
void Modules::SaveCampanians() { Save("SaveCampanians", totalCampanians); }
void Modules::SaveMagicSticks() { Save("SaveMagicSticks", totalMagicSticks); }
void Modules::SaveCarrots() { Save("SaveCarrots", totalCarrots); }
void Modules::SaveTargetHearts() { Save("SaveTargetHearts", targetHeartsCount); }
void Modules::SaveTargetCrowns() { Save("SaveTargetCrowns", targetCrownCount); }
void Modules::SaveTargetCampanians() { Save("SaveTargetCampanians", targetCampaniansCount); }
void Modules::SaveTargetMagicSticks() { Save("SaveTargetMagicSticks", targetMagicStickCount); }
void Modules::SaveTargetCarrots() { Save("SaveTargetCarrots", targetCarrotsCount); }
void Modules::SaveListHeroUnlock() { Save("SaveHeroUnlock", Join(listHeroUnlock)); }
void Modules::SaveListSkisUnlock() { Save("SaveSkisUnlock", Join(listSkisUnlock)); }
void Modules::SaveGameGuide() { Save("SaveGameGuide", gameGuide); }
void Modules::SaveDataMissions() { Save("SaveDataMissions", dataMissionsUse); }
void Modules::SaveDataChallenge() { Save("SaveDataChallenge", dataChallengeUse); }
void Modules::SaveDataMissionsOld() { Save("SaveDataMissionsOld", dataMissionsOld); }
void Modules::SaveDataChallengeOld() { Save("SaveDataChallengeOld", dataChallengeOld); }
void Modules::SaveRateGame() { Save("SaveRateGame", clickRate); }
void Modules::SaveCheckLanguage() { Save("SaveCheckLanguage", autoCheckLang); }
void Modules::SaveCheckInviteFB() { Save("SaveCheckInviteFB", coinMaxInvite); }
void Modules::SaveNetworkNamePlay() { Save("NetworkNamePlay", namePlayOnline); }
void Modules::SaveNetworkNameRoom() { Save("NetworkNameRoom", nameRoomOnline); }
void Modules::SaveBonusFacebook() { Save("SaveBonusFacebook", bonusFacebook); }
void Modules::SaveBonusWinFirst() {
    Save("SaveBonusWinFirst",
         std::to_string(bonusFirst) + ";" + std::to_string(bonusWin) + ";" + std::to_string(totalWin));
}
void Modules::SaveIndexTypeTerrain() { Save("SaveIndexTypeTerrain", indexTypeTerrain); }
void Modules::SaveIndexRunTerrain() { Save("SaveIndexRunTerrain", indexRunTerrain); }
void Modules::SavePointRunTerrain() { Save("SavePointRunTerrain", Thousandths(pointRunTerrain)); }
void Modules::SavePointHeroTerrain() { Save("SavePointHeroTerrain", Thousandths(pointHeroTerrain)); }
void Modules::SaveCodeRunTerrain() { Save("SaveCodeRunTerrain", listCodeTerrain); }
void Modules::SavePromoCodeCount() { Save("SavePromoCodeCount", havingPromoCodes); }
void Modules::SaveListPromoCodesUnlock() { Save("SavePromoCodeUnlock", Join(listPromoCodes)); }
void Modules::SaveListPromoCodesDate() { Save("SaveListPromoCodesDate", Join(listPromoCodesDate)); }

void Modules::SaveSettingValue() {
    // An index outside the table is saved as English.
    Save("SaveSetLanguage", AllLanguages::listLangShort[static_cast<size_t>(Localization::SafeLanguageIndex(indexLanguage))]);
    Save("SaveSetVolumeBG", volumeBackground);
    Save("SaveSetVolumeAT", volumeAction);
    Save("SaveReducedEffect", reducedEffect);
    Save("SaveSkyEffect", skyEffect);
    Save("SaveSensitivity", valueSensitivity);
    Save("SaveCountryEnemy", countryEnemy);
    Save("SaveCurvedWorld", curvedWorld);
}

// ---------------------------------------------------------------- date-times
void Modules::SaveNewDateTime(const std::string& prefix, const DateTime& value) {
    auto& store = Store();
    store.SetInt(prefix + "Year", value.year);
    store.SetInt(prefix + "Month", value.month);
    store.SetInt(prefix + "Day", value.day);
    store.SetInt(prefix + "Hour", value.hour);
    store.SetInt(prefix + "Minute", value.minute);
    store.SetInt(prefix + "Second", value.second);
    store.Flush();
}

void Modules::SaveNewDateTime(const std::string& prefix) { SaveNewDateTime(prefix, zs::datetime::NowLocal()); }

// Each part missing takes the current one. True when all six were stored and make a real
// date-time; a combination that is not one (an edited value) reads as now and gives false.
bool Modules::LoadOldDateTime(const std::string& prefix, DateTime& out) {
    auto& store = Store();
    const DateTime now = zs::datetime::NowLocal();
    const char* parts[6] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};
    bool all = true;
    for (const char* p : parts) all = all && store.HasKey(prefix + p);
    DateTime t{store.GetInt(prefix + "Year", now.year),     store.GetInt(prefix + "Month", now.month),
               store.GetInt(prefix + "Day", now.day),       store.GetInt(prefix + "Hour", now.hour),
               store.GetInt(prefix + "Minute", now.minute), store.GetInt(prefix + "Second", now.second)};
    if (!zs::datetime::IsValid(t)) {
        out = now;
        return false;
    }
    out = t;
    return all;
}

void Modules::SaveDateTimeText(const std::string& key, const DateTime& value) {
    Store().SetString(key, zs::datetime::Format(value));
    Store().Flush();
}

bool Modules::LoadDateTimeText(const std::string& key, DateTime& out) {
    auto& store = Store();
    if (!store.HasKey(key)) return false;
    return zs::datetime::Parse(store.GetString(key), out);
}

// ---------------------------------------------------------------- the start-up load
void Modules::LoadDataSave() {
    // 1. The cipher key of this install.
    const std::string& id = Persistence::DeviceId();
    if (!id.empty()) SaveLoadData::khoaBiMat = id.substr(0, 5);

    // 2. Inventory, selection and upgrades, in the order of the saved-key table.
    totalScore = static_cast<float>(LoadInt("SaveScore", std::to_string(std::llround(totalScore)).c_str()));
    totalCoin = LoadInt("SaveCoin", "0");
    totalHearts = LoadInt("SaveHearts", "0");
    totalCampanians = LoadInt("SaveCampanians", "0");
    totalCrowns = LoadInt("SaveCrowns", "0");
    totalMagicSticks = LoadInt("SaveMagicSticks", "0");
    totalCarrots = LoadInt("SaveCarrots", "0");
    targetHeartsCount = LoadInt("SaveTargetHearts", "15");
    targetCrownCount = LoadInt("SaveTargetCrowns", "20");
    targetCampaniansCount = LoadInt("SaveTargetCampanians", "25");
    targetMagicStickCount = LoadInt("SaveTargetMagicSticks", "20");
    targetCarrotsCount = LoadInt("SaveTargetCarrots", "25");
    havingPromoCodes = LoadInt("SavePromoCodeCount", "0");
    listPromoCodes = Split(Load("SavePromoCodeUnlock", ""));
    listPromoCodesDate = Split(Load("SaveListPromoCodesDate", ""));
    totalKey = LoadInt("SaveKey", "1");
    totalSkis = LoadInt("SaveSkis", "5");
    totalHeadStart = LoadInt("SaveHeadStart", "3");
    totalScoreBooster = LoadInt("SaveScoreBooster", "0");
    codeHeroUse = Load("SaveBodyHero", "001");
    codeSkisUse = Load("SaveSkisHero", "001");
    levelUpgradeRocket = LoadInt("SaveLevelRocket", "0");
    levelUpgradePower = LoadInt("SaveLevelPower", "0");
    levelUpgradeMagnet = LoadInt("SaveLevelMagnet", "0");
    levelUpgradeXPoint = LoadInt("SaveLevelXPoint", "0");
    levelUpgradeCable = LoadInt("SaveLevelCable", "0");
    levelUpgradeSkis = LoadInt("SaveLevelSkis", "0");
    listHeroUnlock = Split(Load("SaveHeroUnlock", "001"));
    listSkisUnlock = Split(Load("SaveSkisUnlock", "001"));
    bonusFacebook = Load("SaveBonusFacebook", "No");
    autoCheckLang = LoadInt("SaveCheckLanguage", "1");

    // 3. The language: the system's on the first start, else the saved one.
    bool detected = false;
    if (autoCheckLang == 1) {
        const int i = Localization::IndexOfShortCode(Localization::CountryCodeOfLanguage(Localization::SystemLanguageName()));
        if (Localization::IsSupportedLanguage(i)) {
            indexLanguage = i;
            autoCheckLang = 0;
            detected = true;
        }
    }
    if (!detected) {
        int i = Localization::IndexOfShortCode(Load("SaveSetLanguage", "EN"));
        if (i < 0) i = 0;
        if (Localization::IsSupportedLanguage(i)) indexLanguage = i;
    }
    if (indexLanguage < 0) indexLanguage = 0;
    if (fbName == "Null") fbName = AllLanguages::topNoName[static_cast<size_t>(Localization::SafeLanguageIndex(indexLanguage))];

    volumeBackground = LoadInt("SaveSetVolumeBG", "1");
    volumeAction = LoadInt("SaveSetVolumeAT", "1");
    reducedEffect = LoadInt("SaveReducedEffect", "0");
    // The settings save writes the sky effect; it is read back like the other settings.
    skyEffect = LoadInt("SaveSkyEffect", std::to_string(skyEffect).c_str());
    valueSensitivity = LoadInt("SaveSensitivity", "60");
    countryEnemy = LoadInt("SaveCountryEnemy", "1");
    curvedWorld = LoadInt("SaveCurvedWorld", "1");
    clickRate = LoadInt("SaveRateGame", "0");
    coinMaxInvite = LoadInt("SaveCheckInviteFB", "5000");
    // A detected language is saved only now, once the player's other settings are loaded:
    // saving them earlier would write their defaults over the saved ones.
    if (detected) {
        SaveCheckLanguage();
        SaveSettingValue();
    }

    // 4. A new release forgets the track resume point once (not the hero's height).
    auto& store = Store();
    if (store.GetInt("SaveVersionCode", 0) != versionCode) {
        store.SetInt("SaveVersionCode", versionCode);
        store.Flush();
        for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain",
                                "SaveCodeRunTerrain"})
            SaveLoadData::DeleteVar(key);
    }

    // 5. The track resume point.
    indexTypeTerrain = LoadInt("SaveIndexTypeTerrain", "0");
    indexRunTerrain = LoadInt("SaveIndexRunTerrain", "0");
    pointRunTerrain = FromThousandths(Load("SavePointRunTerrain", "0"));
    pointHeroTerrain = FromThousandths(Load("SavePointHeroTerrain", "0"));
    listCodeTerrain = Load("SaveCodeRunTerrain", "");

    // 6. The tutorial.
    gameGuide = Load("SaveGameGuide", "YES");

    // 7. A new calendar day brings new missions and a new challenge.
    const DateTime now = zs::datetime::NowLocal();
    const std::string today =
        std::to_string(now.day) + ";" + std::to_string(now.month) + ";" + std::to_string(now.year);
    const std::vector<std::string> oldDay = Split(Load("SaveOldDay", "1;1;2000"));
    const bool sameDay = oldDay.size() == 3 && IntParseFast(oldDay[0]) == now.day &&
                         IntParseFast(oldDay[1]) == now.month && IntParseFast(oldDay[2]) == now.year;
    if (sameDay) {
        newMissions = false;
        newChallenge = false;
    } else {
        newMissions = true;
        newChallenge = true;
        Save("SaveOldDay", today);
        coinMaxInvite = 5000;
        SaveCheckInviteFB();
    }

    // 8. Mission and challenge sets.
    dataMissionsUse = Load("SaveDataMissions", "");
    dataChallengeUse = Load("SaveDataChallenge", "");
    dataMissionsOld = Load("SaveDataMissionsOld", "");
    dataChallengeOld = Load("SaveDataChallengeOld", "");

    // 9. Online names (a made-up one is not saved).
    auto& random = zs::Engine::Get().random;
    namePlayOnline = WithoutSpaces(Load("NetworkNamePlay", ""));
    if (namePlayOnline.empty()) namePlayOnline = "Play" + std::to_string(random.Range(0, 1000));
    nameRoomOnline = WithoutSpaces(Load("NetworkNameRoom", ""));
    if (nameRoomOnline.empty()) nameRoomOnline = "Room" + std::to_string(random.Range(0, 1000));

    // 10. First-win bonus and win counters.
    const std::vector<std::string> wins = Split(Load("SaveBonusWinFirst", "0;0;0"));
    bonusFirst = IntParseFast(wins[0]);
    bonusWin = wins.size() > 1 ? IntParseFast(wins[1]) : 0;
    totalWin = wins.size() > 2 ? IntParseFast(wins[2]) : 0;
}
