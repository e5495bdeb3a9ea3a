// Modules' saved values: the Save… family (one guarded key per field, saved the moment it
// changes), the start-up load LoadDataSave, and the six-integer date-times. One table of
// saved fields (kSavedFields) names each key once; saving a field and loading it both go
// through its row.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <variant>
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

// Room a save's key and text are written into: a save in the middle of a run builds no
// strings on the heap (a key longer than the room, or a long list, grows it once).
std::string g_keyRoom(64, '\0'), g_textRoom(256, '\0');
const std::string& KeyText(const char* key) { return g_keyRoom.assign(key); }

void Save(const char* key, const std::string& text) { SaveLoadData::SaveData(KeyText(key), text, true); }

// The guarded value, or `def` when it is absent, edited or foreign.
std::string Load(const char* key, const std::string& def) {
    std::string v = SaveLoadData::LoadData(key, true);
    return v.empty() ? def : v;
}

void JoinInto(const std::vector<std::string>& list, std::string& out) {
    out.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ';';
        out += list[i];
    }
}
std::string Join(const std::vector<std::string>& list) {
    std::string out;
    JoinInto(list, out);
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

// ---------------------------------------------------------------- the table of saved fields
// How a field is written as text: an int in decimal, a text as it is, a list joined by ";",
// a track position in signed thousandths.
struct Thousandth {
    float* field;
};
using FieldRef = std::variant<int*, std::string*, std::vector<std::string>*, Thousandth>;

// When the start-up load reads a row: with the other values at start; after a new release
// forgot the track resume point (Resume rows are forgotten, Kept rows survive); or by hand in
// LoadDataSave, where the value needs more than its row (a cleaned or made-up name).
enum class LoadAt { Start, Resume, Kept, ByHand };
enum class Guard { Guarded, Plain }; // with or without the enciphered copy

struct SavedField {
    const char* key;
    FieldRef field;
    const char* def; // the text a missing or edited value reads as; null: the field's value before the load
    LoadAt load = LoadAt::Start;
    Guard guard = Guard::Guarded;
};

using M = Modules;
const SavedField kSavedFields[] = {
    // inventory, selection and upgrades
    {"SaveScore", &M::totalScore, nullptr},
    {"SaveCoin", &M::totalCoin, "0"},
    {"SaveHearts", &M::totalHearts, "0"},
    {"SaveCampanians", &M::totalCampanians, "0"},
    {"SaveCrowns", &M::totalCrowns, "0"},
    {"SaveMagicSticks", &M::totalMagicSticks, "0"},
    {"SaveCarrots", &M::totalCarrots, "0"},
    {"SaveTargetHearts", &M::targetHeartsCount, "15"},
    {"SaveTargetCrowns", &M::targetCrownCount, "20"},
    {"SaveTargetCampanians", &M::targetCampaniansCount, "25"},
    {"SaveTargetMagicSticks", &M::targetMagicStickCount, "20"},
    {"SaveTargetCarrots", &M::targetCarrotsCount, "25"},
    {"SavePromoCodeCount", &M::havingPromoCodes, "0"},
    {"SavePromoCodeUnlock", &M::listPromoCodes, ""},
    {"SaveListPromoCodesDate", &M::listPromoCodesDate, ""},
    {"SaveKey", &M::totalKey, "1"},
    {"SaveSkis", &M::totalSkis, "5"},
    {"SaveHeadStart", &M::totalHeadStart, "3"},
    {"SaveScoreBooster", &M::totalScoreBooster, "0"},
    {"SaveBodyHero", &M::codeHeroUse, "001"},
    {"SaveSkisHero", &M::codeSkisUse, "001"},
    {"SaveLevelRocket", &M::levelUpgradeRocket, "0"},
    {"SaveLevelPower", &M::levelUpgradePower, "0"},
    {"SaveLevelMagnet", &M::levelUpgradeMagnet, "0"},
    {"SaveLevelXPoint", &M::levelUpgradeXPoint, "0"},
    {"SaveLevelCable", &M::levelUpgradeCable, "0"},
    {"SaveLevelSkis", &M::levelUpgradeSkis, "0"},
    {"SaveHeroUnlock", &M::listHeroUnlock, "001"},
    {"SaveSkisUnlock", &M::listSkisUnlock, "001"},
    {"SaveBonusFacebook", &M::bonusFacebook, "No"},
    {"SaveCheckLanguage", &M::autoCheckLang, "1"},
    // settings (SaveSettingValue writes these and the language)
    {"SaveSetVolumeBG", &M::volumeBackground, "1"},
    {"SaveSetVolumeAT", &M::volumeAction, "1"},
    {"SaveReducedEffect", &M::reducedEffect, "0"},
    {"SaveSkyEffect", &M::skyEffect, nullptr},
    {"SaveSensitivity", &M::valueSensitivity, "60"},
    {"SaveCountryEnemy", &M::countryEnemy, "1"},
    {"SaveCurvedWorld", &M::curvedWorld, "1"},
    {"SaveTextSize", &M::textSize, "100"},
    {"SaveRateGame", &M::clickRate, "0"},
    {"SaveCheckInviteFB", &M::coinMaxInvite, "5000"},
    // the track resume point; a new release forgets all of it but the hero's height
    {"SaveIndexTypeTerrain", &M::indexTypeTerrain, "0", LoadAt::Resume},
    {"SaveIndexRunTerrain", &M::indexRunTerrain, "0", LoadAt::Resume},
    {"SavePointRunTerrain", Thousandth{&M::pointRunTerrain}, "0", LoadAt::Resume},
    {"SavePointHeroTerrain", Thousandth{&M::pointHeroTerrain}, "0", LoadAt::Kept},
    {"SaveCodeRunTerrain", &M::listCodeTerrain, "", LoadAt::Resume},
    // the tutorial, mission and challenge sets
    {"SaveGameGuide", &M::gameGuide, "YES"},
    {"SaveDataMissions", &M::dataMissionsUse, ""},
    {"SaveDataChallenge", &M::dataChallengeUse, ""},
    {"SaveDataMissionsOld", &M::dataMissionsOld, ""},
    {"SaveDataChallengeOld", &M::dataChallengeOld, ""},
    // online names
    {"NetworkNamePlay", &M::namePlayOnline, "", LoadAt::ByHand},
    {"NetworkNameRoom", &M::nameRoomOnline, "", LoadAt::ByHand},
};
// The settings SaveSettingValue writes after the language, in this order.
const void* const kSettingFields[] = {&M::volumeBackground, &M::volumeAction, &M::reducedEffect, &M::skyEffect,
                                      &M::valueSensitivity, &M::countryEnemy, &M::curvedWorld, &M::textSize};
// Keys whose value is more than one field: the language as its short code, the first-win
// bonus with the win counters, and the calendar day of the last missions.
constexpr const char* kSetLanguage = "SaveSetLanguage";
constexpr const char* kBonusWinFirst = "SaveBonusWinFirst";
constexpr const char* kOldDay = "SaveOldDay";

const void* Address(const FieldRef& ref) {
    return std::visit(
        [](const auto& r) -> const void* {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(r)>>) return r;
            else return r.field;
        },
        ref);
}

const SavedField& RowOf(const void* field) {
    for (const SavedField& row : kSavedFields)
        if (Address(row.field) == field) return row;
    std::abort(); // every field saved by a Save… operation has its row
}

std::string TextOf(const FieldRef& ref) {
    struct {
        std::string operator()(int* v) const { return std::to_string(*v); }
        std::string operator()(std::string* v) const { return *v; }
        std::string operator()(std::vector<std::string>* v) const { return Join(*v); }
        std::string operator()(Thousandth r) const { return Thousandths(*r.field); }
    } text;
    return std::visit(text, ref);
}

void TextInto(const FieldRef& ref, std::string& out) {
    struct {
        std::string& out;
        void operator()(int* v) const { out.assign(std::to_string(*v)); }
        void operator()(std::string* v) const { out.assign(*v); }
        void operator()(std::vector<std::string>* v) const { JoinInto(*v, out); }
        void operator()(Thousandth r) const { out.assign(Thousandths(*r.field)); }
    } text{out};
    std::visit(text, ref);
}

void SaveRow(const SavedField& row) {
    TextInto(row.field, g_textRoom);
    SaveLoadData::SaveData(KeyText(row.key), g_textRoom, row.guard == Guard::Guarded);
}
void SaveField(const void* field) { SaveRow(RowOf(field)); }

// The saved text of a row, or its default when it is absent, edited or foreign.
std::string LoadText(const SavedField& row) {
    std::string v = SaveLoadData::LoadData(row.key, row.guard == Guard::Guarded);
    if (!v.empty()) return v;
    return row.def ? std::string(row.def) : TextOf(row.field);
}

void LoadRow(const SavedField& row) {
    const std::string text = LoadText(row);
    struct {
        const std::string& text;
        void operator()(int* v) const { *v = Modules::IntParseFast(text); }
        void operator()(std::string* v) const { *v = text; }
        void operator()(std::vector<std::string>* v) const {
            *v = Split(text);
            // Owned things grow by one a purchase or a grant (the page that shows it must
            // not be the one that grows the list): room for a few more now.
            v->reserve(v->size() + 8);
        }
        void operator()(Thousandth r) const { *r.field = FromThousandths(text); }
    } load{text};
    std::visit(load, row.field);
}

void LoadRows(LoadAt stage) {
    for (const SavedField& row : kSavedFields)
        if (row.load == stage) LoadRow(row);
}

// ---------------------------------------------------------------- steps of the start-up load
// The language: the system's on the first start, else the saved one. True when it was
// detected now (and so must still be saved).
bool LoadLanguage() {
    bool detected = false;
    if (M::autoCheckLang == 1) {
        const int i = Localization::IndexOfShortCode(Localization::GameLanguageCodeOf(Localization::SystemLanguageName()));
        if (Localization::IsSupportedLanguage(i)) {
            M::indexLanguage = i;
            M::autoCheckLang = 0;
            detected = true;
        }
    }
    if (!detected) {
        int i = Localization::IndexOfShortCode(Load(kSetLanguage, "EN"));
        if (i < 0) i = 0;
        if (Localization::IsSupportedLanguage(i)) M::indexLanguage = i;
    }
    if (M::indexLanguage < 0) M::indexLanguage = 0;
    if (M::fbName == "Null")
        M::fbName = AllLanguages::topNoName[static_cast<size_t>(Localization::SafeLanguageIndex(M::indexLanguage))];
    return detected;
}

// A new release forgets the track resume point once (not the hero's height).
void ForgetResumePointOnNewRelease() {
    auto& store = Store();
    if (store.GetInt("SaveVersionCode", 0) == M::versionCode) return;
    store.SetInt("SaveVersionCode", M::versionCode);
    store.Flush();
    for (const SavedField& row : kSavedFields)
        if (row.load == LoadAt::Resume) SaveLoadData::DeleteVar(row.key);
}

// A new calendar day brings new missions and a new challenge.
void StartNewDay() {
    const DateTime now = zs::datetime::NowLocal();
    const std::string today =
        std::to_string(now.day) + ";" + std::to_string(now.month) + ";" + std::to_string(now.year);
    const std::vector<std::string> oldDay = Split(Load(kOldDay, "1;1;2000"));
    const bool sameDay = oldDay.size() == 3 && M::IntParseFast(oldDay[0]) == now.day &&
                         M::IntParseFast(oldDay[1]) == now.month && M::IntParseFast(oldDay[2]) == now.year;
    if (sameDay) {
        M::newMissions = false;
        M::newChallenge = false;
    } else {
        M::newMissions = true;
        M::newChallenge = true;
        Save(kOldDay, today);
        M::coinMaxInvite = 5000;
        M::SaveCheckInviteFB();
    }
}

// Online names, without spaces; a made-up one when none is saved (and it is not saved).
void LoadOnlineNames() {
    auto& random = zs::Engine::Get().random;
    M::namePlayOnline = WithoutSpaces(LoadText(RowOf(&M::namePlayOnline)));
    if (M::namePlayOnline.empty()) M::namePlayOnline = "Play" + std::to_string(random.Range(0, 1000));
    M::nameRoomOnline = WithoutSpaces(LoadText(RowOf(&M::nameRoomOnline)));
    if (M::nameRoomOnline.empty()) M::nameRoomOnline = "Room" + std::to_string(random.Range(0, 1000));
}

// The first-win bonus and the win counters, one text "bonusFirst;bonusWin;totalWin".
void LoadWins() {
    const std::vector<std::string> wins = Split(Load(kBonusWinFirst, "0;0;0"));
    M::bonusFirst = M::IntParseFast(wins[0]);
    M::bonusWin = wins.size() > 1 ? M::IntParseFast(wins[1]) : 0;
    M::totalWin = wins.size() > 2 ? M::IntParseFast(wins[2]) : 0;
}
} // namespace

std::string Persistence::SavedLanguageCode() { return SaveLoadData::LoadData(kSetLanguage, true); }

// ---------------------------------------------------------------- the Save… family
void Modules::SaveScore() { SaveField(&totalScore); }
void Modules::SaveCoin() {
    SaveField(&totalCoin);
    DataUpdater();
}
void Modules::SaveKey() {
    SaveField(&totalKey);
    DataUpdater();
}
void Modules::SaveSkis() { SaveField(&totalSkis); }
void Modules::SaveInventory() {
    // One flush for the four totals: a grant of several never lands half-written.
    for (const void* f : {static_cast<const void*>(&totalCoin), static_cast<const void*>(&totalKey),
                          static_cast<const void*>(&totalSkis), static_cast<const void*>(&totalHeadStart)}) {
        const SavedField& row = RowOf(f);
        SaveLoadData::PutData(row.key, TextOf(row.field), row.guard == Guard::Guarded);
    }
    if (auto* e = zs::Engine::TryGet()) e->store().Flush();
    DataUpdater();
}
void Modules::SaveHeadStart() { SaveField(&totalHeadStart); }
void Modules::SaveScoreBooster() { SaveField(&totalScoreBooster); }
void Modules::SaveBodyHero() { SaveField(&codeHeroUse); }
void Modules::SaveSkisHero() { SaveField(&codeSkisUse); }
void Modules::SaveLevelRocket() { SaveField(&levelUpgradeRocket); }
void Modules::SaveLevelPower() { SaveField(&levelUpgradePower); }
void Modules::SaveLevelMagnet() { SaveField(&levelUpgradeMagnet); }
void Modules::SaveLevelXPoint() { SaveField(&levelUpgradeXPoint); }
void Modules::SaveLevelCable() { SaveField(&levelUpgradeCable); }
void Modules::SaveLevelSkis() { SaveField(&levelUpgradeSkis); }
void Modules::SaveHearts() { SaveField(&totalHearts); }
void Modules::SaveCrowns() { SaveField(&totalCrowns); }
void Modules::SaveCampanians() { SaveField(&totalCampanians); }
void Modules::SaveMagicSticks() { SaveField(&totalMagicSticks); }
void Modules::SaveCarrots() { SaveField(&totalCarrots); }
void Modules::SaveTargetHearts() { SaveField(&targetHeartsCount); }
void Modules::SaveTargetCrowns() { SaveField(&targetCrownCount); }
void Modules::SaveTargetCampanians() { SaveField(&targetCampaniansCount); }
void Modules::SaveTargetMagicSticks() { SaveField(&targetMagicStickCount); }
void Modules::SaveTargetCarrots() { SaveField(&targetCarrotsCount); }
void Modules::SaveListHeroUnlock() { SaveField(&listHeroUnlock); }
void Modules::SaveListSkisUnlock() { SaveField(&listSkisUnlock); }
void Modules::SaveGameGuide() { SaveField(&gameGuide); }
void Modules::SaveDataMissions() { SaveField(&dataMissionsUse); }
void Modules::SaveDataChallenge() { SaveField(&dataChallengeUse); }
void Modules::SaveDataMissionsOld() { SaveField(&dataMissionsOld); }
void Modules::SaveDataChallengeOld() { SaveField(&dataChallengeOld); }
void Modules::SaveRateGame() { SaveField(&clickRate); }
void Modules::SaveCheckLanguage() { SaveField(&autoCheckLang); }
void Modules::SaveCheckInviteFB() { SaveField(&coinMaxInvite); }
void Modules::SaveNetworkNamePlay() { SaveField(&namePlayOnline); }
void Modules::SaveNetworkNameRoom() { SaveField(&nameRoomOnline); }
void Modules::SaveBonusFacebook() { SaveField(&bonusFacebook); }
void Modules::SaveBonusWinFirst() {
    Save(kBonusWinFirst, std::to_string(bonusFirst) + ";" + std::to_string(bonusWin) + ";" + std::to_string(totalWin));
}
void Modules::SaveIndexTypeTerrain() { SaveField(&indexTypeTerrain); }
void Modules::SaveIndexRunTerrain() { SaveField(&indexRunTerrain); }
void Modules::SavePointRunTerrain() { SaveField(&pointRunTerrain); }
void Modules::SavePointHeroTerrain() { SaveField(&pointHeroTerrain); }
void Modules::SaveCodeRunTerrain() { SaveField(&listCodeTerrain); }
void Modules::SavePromoCodeCount() { SaveField(&havingPromoCodes); }
void Modules::SaveListPromoCodesUnlock() { SaveField(&listPromoCodes); }
void Modules::SaveListPromoCodesDate() { SaveField(&listPromoCodesDate); }

void Modules::SaveSettingValue() {
    // An index outside the table is saved as English.
    // All of them in one commit: a settings change is one write, not eight.
    SaveLoadData::PutData(kSetLanguage,
                          AllLanguages::listLangShort[static_cast<size_t>(Localization::SafeLanguageIndex(indexLanguage))],
                          true);
    for (const void* field : kSettingFields) {
        const SavedField& row = RowOf(field);
        SaveLoadData::PutData(row.key, TextOf(row.field), row.guard == Guard::Guarded);
    }
    Store().Flush();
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
    static std::string text; // kept room: the menu saves its timers as it opens
    zs::datetime::FormatInto(value, text);
    Store().SetString(key, text);
    Store().Flush();
}

bool Modules::LoadDateTimeText(const std::string& key, DateTime& out) {
    // Read into room kept from the last read: the menu reads its timers each time it opens.
    static std::string text;
    if (!Store().GetStringInto(key, text)) return false;
    return zs::datetime::Parse(text, out);
}

// ---------------------------------------------------------------- the start-up load
void Modules::LoadDataSave() {
    // The cipher key of this install comes first: every guarded value is read with it.
    const std::string& id = Persistence::DeviceId();
    if (!id.empty()) SaveLoadData::khoaBiMat = id.substr(0, 5);

    LoadRows(LoadAt::Start);
    // A level outside 0 … maxLevelItem (an edited or damaged save) would price and time the
    // power-ups beyond their table: held to the range.
    for (int* level : {&levelUpgradeRocket, &levelUpgradePower, &levelUpgradeMagnet, &levelUpgradeXPoint,
                       &levelUpgradeCable, &levelUpgradeSkis})
        *level = std::clamp(*level, 0, maxLevelItem);
    // A detected language is saved only now, once the player's other settings are loaded:
    // saving them earlier would write their defaults over the saved ones.
    if (LoadLanguage()) {
        SaveCheckLanguage();
        SaveSettingValue();
    }
    ForgetResumePointOnNewRelease();
    LoadRows(LoadAt::Resume);
    LoadRows(LoadAt::Kept);
    StartNewDay();
    LoadOnlineNames();
    LoadWins();
}
