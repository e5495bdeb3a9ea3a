#include "core/state/Modules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cctype>
#include <type_traits>

#include "core/state/Settings.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/physics/Physics.h"

namespace {
int g_nextSubscriber = 1;
}

int Modules::SubscribeDataUpdater(std::function<void()> fn) {
    const int token = g_nextSubscriber++;
    DataUpdaterEvent.emplace_back(token, std::move(fn));
    return token;
}

void Modules::UnsubscribeDataUpdater(int token) {
    DataUpdaterEvent.erase(std::remove_if(DataUpdaterEvent.begin(), DataUpdaterEvent.end(),
                                          [token](const Subscriber& s) { return s.first == token; }),
                           DataUpdaterEvent.end());
}

void Modules::DataUpdater() {
    // Subscribers present when the notification starts, in order; one that an earlier one
    // unsubscribed (a panel hidden by a listener) is skipped, and one added now waits.
    std::vector<int> tokens;
    tokens.reserve(DataUpdaterEvent.size());
    for (auto& s : DataUpdaterEvent) tokens.push_back(s.first);
    for (int token : tokens) {
        auto it = std::find_if(DataUpdaterEvent.begin(), DataUpdaterEvent.end(),
                               [token](const Subscriber& s) { return s.first == token; });
        if (it == DataUpdaterEvent.end() || !it->second) continue;
        const std::function<void()> fn = it->second; // the vector may change while it runs
        fn();
    }
}

void Modules::PlayAudioClipFree(const zs::AudioClip* clip, bool typeCoin) {
    if (!clip || volumeAction < 1) return;
    const float now = static_cast<float>(zs::Engine::Get().time.time);
    if (typeCoin) {
        if (now - oldTimePlayCoin < 0.1f) return;
        if (oldTime == 0.0f || now - oldTime >= 0.5f) {
            oldTime = now;
            pitchCoin = minPitchCoin;
        } else {
            oldTime = now;
            pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
        }
    }
    if (audioSource.empty()) return;
    zs::SoundPlayer* player = audioSource[0];
    for (auto* p : audioSource)
        if (p && !p->isPlaying()) {
            player = p;
            break;
        }
    if (!player) return;
    player->clip = clip;
    if (typeCoin) {
        player->pitch = pitchCoin;
        oldTimePlayCoin = now;
    } else {
        player->pitch = 1.0f;
    }
    player->loop = false;
    player->Play();
}

void Modules::PlayAudioClipLoop(const zs::AudioClip* clip, zs::GameObject* obj) {
    if (!obj) return;
    auto* p = obj->GetComponent<zs::SoundPlayer>();
    if (!p) p = obj->AddComponent<zs::SoundPlayer>();
    p->clip = clip;
    p->volume = static_cast<float>(volumeBackground);
    p->loop = true;
    p->Play();
}

void Modules::SetLayer(zs::GameObject* obj, const std::string& layerName, bool includeChildren) {
    if (!obj) return;
    const int layer = zs::Layers::NameToLayer(layerName);
    if (layer < 0) {
        ZS_LOG_WARN("SetLayer: no layer named '%s' (object '%s' keeps its layer)", layerName.c_str(), obj->name.c_str());
        return;
    }
    obj->layer = layer;
    if (includeChildren)
        for (auto* c : obj->children()) SetLayer(c, layerName, true);
}

zs::GameObject* Modules::GetChildObject(zs::GameObject* obj, const std::string& name) {
    return obj ? obj->FindDeep(name) : nullptr;
}

int Modules::SecondsToTimePerFrame(int seconds) {
    // In the step's own precision: 1 / 0.02f in double is 50.000001, whose ceiling is 51.
    const float step = zs::Engine::TryGet() ? zs::Engine::Get().time.fixedDeltaTime : 0.02f;
    const float frames = static_cast<float>(seconds) / step;
    return static_cast<int>(std::ceil(frames));
}

int Modules::IntParseFast(const std::string& s) {
    // Digit strings the game writes parse as before; a long or foreign text stops at the
    // first character that is not a digit, or where the next digit would overflow.
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        const int d = c - '0';
        if (value > (INT_MAX - d) / 10) break;
        value = value * 10 + d;
    }
    return value;
}

int Modules::IntChallengeBonus(const std::string& word) {
    std::string w = word;
    std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (w == "coins") return 0;
    if (w == "keys") return 1;
    if (w == "hoverboards") return 2;
    if (w == "wings") return 3;
    if (w == "scorebooster") return 4;
    return 0;
}

std::string Modules::ConvertIntArrayToString(const std::vector<int>& values, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += separator;
        out += std::to_string(values[i]);
    }
    return out;
}

void Modules::CheckShowAds() {
    if (runTimeShowInterstitial >= timeShowInterstitial - 1) runTimeShowInterstitial = 0;
    else runTimeShowInterstitial += 1;
}

void Modules::ApplySettings() {
    const auto& s = GameSettings::Get();
    linkPost = s.leaderboardBase + "PostScoreBS.php";
    linkGet = s.leaderboardBase + "GetScoreBS.php";
    linkGetCountry = s.leaderboardBase + "GetScoreCountryBS.php";
    linkGetDataMultiplayer = s.leaderboardBase + "GetDataMultiplayerBS.php";
    linkGetMissions = s.leaderboardBase + "GetMissions.php";
    linkGetChallenge = s.challengeBase + "gamedownload/unicorn/GetChallenge.php";
    linkIconGame = s.assetsBase + "Others/Icons/IconZanthor.png";
    linkChange = s.assetsBase + "Others/ChangeLink.php";
    linkShortFB = s.shortShareLink;
}

namespace {
zs::IKeyValueStore& Store() { return zs::Engine::Get().store(); }
} // namespace

int Modules::MenuFreeCoinsWatchedCount() { return Store().GetInt("MenuFreeCoinsWatchedCount", 0); }
void Modules::SetMenuFreeCoinsWatchedCount(int v) { Store().SetInt("MenuFreeCoinsWatchedCount", v); }
int Modules::FreeStuffKeys() { return Store().GetInt("FreeStuffKeys", 0); }
void Modules::SetFreeStuffKeys(int v) { Store().SetInt("FreeStuffKeys", v); }
int Modules::FreeStuffCoins() { return Store().GetInt("FreeStuffCoins", 0); }
void Modules::SetFreeStuffCoins(int v) { Store().SetInt("FreeStuffCoins", v); }
std::string Modules::SpinUsedTime() { return Store().GetString("SpinUsedTime", ""); }
void Modules::SetSpinUsedTime(const std::string& v) { Store().SetString("SpinUsedTime", v); }
std::string Modules::SpinNextRewardTime() { return Store().GetString("SpinNextRewardTime", ""); }
void Modules::SetSpinNextRewardTime(const std::string& v) { Store().SetString("SpinNextRewardTime", v); }
std::string Modules::RandomGiftTime() { return Store().GetString("RandomGiftTime", ""); }
void Modules::SetRandomGiftTime(const std::string& v) { Store().SetString("RandomGiftTime", v); }
std::string Modules::FirstSpin() { return Store().GetString("FirstSpin", "true"); }
void Modules::SetFirstSpin(const std::string& v) { Store().SetString("FirstSpin", v); }
std::string Modules::IsSpinAvailable() { return Store().GetString("IsSpinAvailable", "true"); }
void Modules::SetIsSpinAvailable(const std::string& v) { Store().SetString("IsSpinAvailable", v); }

// ---------------------------------------------------------------- defaults
// Every field once, by name; the values come from the declarations in Modules.h, copied
// before any code runs (this file's statics are initialised after the inline fields of
// the header it includes). A test checks that every field of the header is listed.
namespace {
#define ZS_MODULES_FIELDS(X) \
    X(versionCode) X(totalKey) X(totalCoin) X(totalScore) X(totalScoreNow) X(totalSkis) X(totalScoreBooster) \
    X(totalHeadStart) X(totalMysteryBox) X(totalHearts) X(totalCampanians) X(totalCrowns) X(totalMagicSticks) \
    X(totalCarrots) X(targetHeartsCount) X(targetCampaniansCount) X(targetCrownCount) X(targetMagicStickCount) \
    X(targetCarrotsCount) X(maxHoverboard) X(maxHeadstart) X(maxScorebooster) X(statusGame) X(coinPlayer) \
    X(scorePlayer) X(xPointPlayer) X(numberXpoint) X(timePlayer) X(timeSaveMe) X(showScorePlay) \
    X(startBonusRoad) X(distanceEnemy) X(runAffterDownBonus) X(runGameOverEffect) X(getPointFirst) X(pitchCoin) \
    X(oldTime) X(oldTimePlayCoin) X(speedGame) X(speedAddMoreUse) X(useSkis) X(usePower) X(useMagnet) \
    X(useRocket) X(useJumper) X(useXPoint) X(useCable) X(useBonus) X(timeUseSkis) X(timeUsePower) \
    X(timeUseMagnet) X(timeUseRocket) X(timeUseXPoint) X(timeUseCable) X(levelUpgradePower) \
    X(levelUpgradeMagnet) X(levelUpgradeRocket) X(levelUpgradeXPoint) X(levelUpgradeCable) X(levelUpgradeSkis) \
    X(maxLevelItem) X(timeAddPerLevel) X(allowUseHoverbike) X(maxSpeedGame) X(moreSpeedAni) X(maxSpeedAni) \
    X(timeFarEnemy) X(speedSlowCollider) X(speedAddUseRocket) X(rangeReborn) X(rangeRunObj) X(rangeShowCoin) \
    X(rangeTakeOff) X(rangeHireBack) X(timeShowChest) X(KTCScenes) X(codeHeroUse) X(codeSkisUse) \
    X(listHeroUnlock) X(listSkisUnlock) X(codeSkisReward) X(codeHeroReward) X(listHeroUse) X(listSkisUse) \
    X(mainCharacter) X(totalUnicorns) X(Unicorn5Unlocked) X(indexLanguage) X(volumeBackground) X(volumeAction) \
    X(reducedEffect) X(skyEffect) X(valueSensitivity) X(countryEnemy) X(curvedWorld) X(clickRate) \
    X(totalUseGame) X(autoCheckLang) X(gameGuide) X(stepGuide) X(indexTypeTerrain) X(indexRunTerrain) \
    X(pointRunTerrain) X(pointHeroTerrain) X(listCodeTerrain) X(fbID) X(fbName) X(fbLinkAvatar) X(fbMyAvatar) \
    X(fbEnemyAvatar) X(fbAvatarEnemy) X(fbNameEnemy) X(fbHighScore) X(bonusFacebook) X(colorListLine) \
    X(coinBonusInvite) X(coinMaxInvite) X(linkPost) X(linkGet) X(linkGetCountry) X(linkGetDataMultiplayer) \
    X(linkGetMissions) X(linkGetChallenge) X(requestTime) X(maxTime) X(linkStoreGame) X(linkIconGame) \
    X(linkChange) X(linkShortFB) X(userFBName) X(userFBPic) X(menuFbStatusText) X(listProductID) \
    X(itemBonusViewAds) X(numberSkisBonus) X(numberKeyBonus) X(timeShowInterstitial) X(runTimeShowInterstitial) \
    X(isRewardedVideo) X(stopSaveMeTimer) X(levelFailOfferPopupsCount) X(listMissions) X(listChallenge) \
    X(newMissions) X(newChallenge) X(dataMissionsUse) X(dataChallengeUse) X(dataMissionsNew) X(dataChallengeNew) \
    X(dataMissionsOld) X(dataChallengeOld) X(indexItemMissions) X(totalItemMissions) X(runItemMissions) \
    X(indexBonusMissions) X(totalBonusMissions) X(indexBonusChallenge) X(totalBonusChallenge) X(listTextRequire) \
    X(listTextColect) X(autoGetMissions) X(autoGetChallenge) X(currentDailyChallengeReward) \
    X(mTotalMissionsTypes) X(mTotalMissionsToFillBar) X(MissionData) X(mMissionsToast) \
    X(mCurrentMissionAchieved) X(mCurrentMissionsUnlockedCount) X(MissionsRewardsValue) X(MissionsTargets_Set_1) \
    X(MissionsTargets_Set_2) X(MissionsTargets_Set_3) X(MissionsTargets_Set_4) X(RandomCount) X(oldTypeMessage) \
    X(scratchCard) X(promoCodeUnlockStatus) X(showPromoCodePage) X(listPromoCodes) X(listPromoCodesDate) \
    X(havingPromoCodes) X(earnedScratchCardFromDailyBonus) X(earnedScratchCardFromFreePromoCode) \
    X(freePromoCode) X(addPromoCode) X(namePlayOnline) X(nameRoomOnline) X(listNamePlayer) X(startViewOnline) \
    X(networkManager) X(winNow) X(loseNow) X(failNow) X(bonusWin) X(totalWin) X(bonusFirst) X(nextPageOpenBox) \
    X(autoTapPlay) X(inUpgradePage) X(topRunClicked) X(resultsShopBackClicked) X(inMenu) X(inUpgrade) \
    X(inResults) X(mPlayStart) X(mOpenSpin) X(mOpenFreeStuff) X(showingSurpriseGift) X(showingFreeHoverboard) \
    X(showMenuOfferBtn) X(upgradePageOpenedCount) X(achievementPageOpenedCount) X(shopPageOpenedCount) \
    X(surpriseGiftValue) X(shopPagePlacement) X(menuOfferStartTime) X(menuOfferButton) X(offerPopups) \
    X(upgradePageOfferPopups) X(resultsPageOfferPopups) X(surpriseOfferPopups) X(mBeginnersPack) X(ratePopup) \
    X(sharePopup) X(dailyChallengePopup) X(SnowFlakes) X(menuOfferTimerText) X(rateDescription) \
    X(shareDescription) X(challengeText) X(containMainGame) X(containHeroConstruct) X(containAchievement) \
    X(containShopItem) X(containHighScore) X(containOpenBox) X(containScratchCard) X(textCoinPlay) \
    X(textScorePlay) X(textXPointPlay) X(textHighScore) X(panelShowEatItemsLeft) X(panelShowEatItemsRight) \
    X(panelEffectAddPoint) X(panelHighScoreNow) X(panelViewEnemy) X(panelGameGuide) X(panelMissions) \
    X(panelChallenge) X(panelBonus) X(panelCrackGlass) X(panelBGEffectBonus) X(panelTextEffectBonus) \
    X(panelTextEffectWinLose) X(panelFakeCity) X(containMesItems) X(containButtonBuy) X(containEffectAddPoint) \
    X(parentResultOnline) X(mesSaveMeBox) X(mesNotEnoughKey) X(bonusFirstBox) X(resultOnlineBox) X(itemSkis) \
    X(itemShoeLeftFront) X(itemShoeRightFront) X(itemShoeLeftBack) X(itemShoeRightBack) X(itemMagnet) \
    X(itemRocket) X(itemCable) X(parReborn) X(parSkisCollider) X(parSpeedFly) X(heart) X(campanians) X(crown) \
    X(magicStick) X(carrots) X(heartText) X(campaniansText) X(crownText) X(magicStickText) X(carrotsText) \
    X(targetHeart) X(targetCampanians) X(targetCrown) X(targetMagicStick) X(targetCarrots) X(targetHeartText) \
    X(targetCampaniansText) X(targetCrownText) X(targetMagicStickText) X(targetCarrotsText) X(listResources) \
    X(poolTerrains) X(poolOthers) X(facebookController) X(textDebug) X(listIconItem) X(listIconBonus) \
    X(iconHeadStart) X(iconScoreBooster) X(iconAvatarNull) X(audioSource) X(audioBackgrond) X(audioRoadBonus) \
    X(audioButton) X(audioTapPlay) X(audioOpenBox) X(audioSwipeMove) X(audioSwipeUp) X(audioSwipeDown) \
    X(audioUpSkis) X(audioCollider) X(audioColliderDie) X(audioSurprise) X(audioShowMessage) X(audioRocket) \
    X(audioCable) X(audioTrapoline) X(audioBrokenGlass) X(audioParReborn) X(audioParColSkis) X(audioBonusText) \
    X(audioEatBonusBox) X(audioPoStart) X(audioPoNear) X(audioPoFar) X(audioHighScore) \
    X(audioKeyCollectingSound) X(audioScratchCard) X(DataUpdaterEvent)

struct ModulesDefaults {
#define ZS_DECLARE(name) std::remove_cv_t<decltype(Modules::name)> name;
    ZS_MODULES_FIELDS(ZS_DECLARE)
#undef ZS_DECLARE
};

ModulesDefaults CaptureDefaults() {
    ModulesDefaults d;
#define ZS_CAPTURE(name) d.name = Modules::name;
    ZS_MODULES_FIELDS(ZS_CAPTURE)
#undef ZS_CAPTURE
    return d;
}

const ModulesDefaults g_defaults = CaptureDefaults();
} // namespace

void Modules::ResetToDefaults() {
#define ZS_RESTORE(name) Modules::name = g_defaults.name;
    ZS_MODULES_FIELDS(ZS_RESTORE)
#undef ZS_RESTORE
    ApplySettings();
}

const std::vector<const char*>& Modules::ResetFieldNames() {
#define ZS_NAME(name) #name,
    static const std::vector<const char*> names{ZS_MODULES_FIELDS(ZS_NAME)};
#undef ZS_NAME
    return names;
}
