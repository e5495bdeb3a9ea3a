// The game-wide record: every piece of mutable state the screens and the runner share,
// as class-level fields, plus the small helpers they all use. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/state/Enums.h"
#include "core/state/Settings.h"
#include "engine/Math.h"

namespace zs {
class GameObject;
class UiText;
struct AudioClip;
class SoundPlayer;
} // namespace zs

class PageMainGame;
class TerrainController;

using FloatPair = std::pair<float, float>;

// A mission-of-the-day item kind: its icon and its track model (authored in data/missions).
struct ListMissionsClass {
    std::string name;
    std::string icon;
    zs::GameObject* model = nullptr;
};
// A challenge letter and the track model of its letter items.
struct ListChallengeClass {
    std::string value;
    zs::GameObject* model = nullptr;
};

// What a power-up's timer panel does as it goes, given by whoever opens the panel (the
// hero's pick-ups). Left unset, the panel only goes.
struct ItemTimerEnds {
    void (*ended)(TypeItems type) = nullptr; // the panel closed with its power-up: it ends now
    void (*gone)(TypeItems type) = nullptr;  // a flight's panel has left the stack
};

// Six saved integers: year, month, day, hour, minute, second (local time).
struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
};

// Its fields are the rows of ModulesFields.inc.
struct Modules {
    // The fields, in the order of the list (later ones may use earlier ones).
#define ZS_FIELD(type, name, ...) inline static type name = __VA_ARGS__;
#include "core/state/ModulesFields.inc"
#undef ZS_FIELD

    static constexpr float maxPitchCoin = 0.95f;
    static constexpr float minPitchCoin = 0.75f;
    static constexpr float numChangePith = 0.04f;

    // --- saved-key name constants
    static constexpr const char* LANGUAGE_INDEX = "LanguageIndex";
    static constexpr const char* DailyBonusCurrentTime = "DailyBonusCurrentTime";
    static constexpr const char* DailyBonusCurrentDay = "DailyBonusCurrentDay";
    static constexpr const char* UnicornTimer = "UnicornTimer";
    static constexpr const char* UnlocKedUnicornCount = "UnlocKedUnicornCount";
    static constexpr const char* UnlockedUnicorn_2 = "UnlockedUnicorn_2";
    static constexpr const char* UnlockedUnicorn_5 = "UnlockedUnicorn_5";
    static constexpr const char* AllUnicornsUnlocked = "AllUnicornsUnlocked";
    static constexpr const char* ShowIntro = "ShowIntro";
    static constexpr const char* SurpriseGiftValue = "SurpriseGiftValue";
    static constexpr const char* MenuOfferTimer = "MenuOfferTimer";

    // --- change notification: coin and key totals changed (raised by SaveCoin / SaveKey)
    // Subscribers are called in subscription order; one that unsubscribes while the
    // notification runs is not called after that. A subscriber must unsubscribe when it
    // is hidden and when it is destroyed: DataUpdaterSubscription does the latter itself.
    using Subscriber = std::pair<int, std::function<void()>>;
    inline static std::vector<Subscriber> DataUpdaterEvent;
    static int SubscribeDataUpdater(std::function<void()> fn);   // returns a token (never 0)
    static void UnsubscribeDataUpdater(int token);
    static void DataUpdater();

    // ================= operations shared across the game =================
    static void PlayAudioClipFree(const zs::AudioClip* clip, bool typeCoin);
    static void PlayAudioClipLoop(const zs::AudioClip* clip, zs::GameObject* obj);
    static void SetLayer(zs::GameObject* obj, const std::string& layerName, bool includeChildren);
    static zs::GameObject* GetChildObject(zs::GameObject* obj, const std::string& name);
    static int SecondsToTimePerFrame(int seconds);
    static int IntParseFast(const std::string& s);
    // A run's score as the whole number the best score keeps: rounded, saturated at the
    // int range (never undefined, never wrapped).
    static int RoundScore(double score);
    static int IntChallengeBonus(const std::string& word);
    static std::string ConvertIntArrayToString(const std::vector<int>& values, const std::string& separator = ",");
    static void CheckShowAds();
    // How strongly jolts and flashes play at the chosen effect level: 1 at high, softened
    // at medium, 0 (none) at low.
    static float EffectStrength();
    // A picture covering the whole texture (downloaded avatars): pictures are named by
    // their texture, so the name passes through.
    static std::string ConvertToSprite(const std::string& texture) { return texture; }
    // Server endpoints from the settings' base addresses.
    static void ApplySettings();

    // Saved plain-key properties.
    static int MenuFreeCoinsWatchedCount();
    static void SetMenuFreeCoinsWatchedCount(int v);
    static int FreeStuffKeys();
    static void SetFreeStuffKeys(int v);
    static int FreeStuffCoins();
    static void SetFreeStuffCoins(int v);
    static std::string SpinUsedTime();
    static void SetSpinUsedTime(const std::string& v);
    static std::string SpinNextRewardTime();
    static void SetSpinNextRewardTime(const std::string& v);
    static std::string RandomGiftTime();
    static void SetRandomGiftTime(const std::string& v);
    static std::string FirstSpin();
    static void SetFirstSpin(const std::string& v);
    static std::string IsSpinAvailable();
    static void SetIsSpinAvailable(const std::string& v);

    // ---- declared here, built with their flows: the saves in persistence/ModulesSave.cpp,
    // the run's reset and revive in core/pages, the pick-ups in runner/. The game over, the
    // run's banked flag, the floating "+n", missions and promo codes are called from below
    // the pages: core/state/Services.cpp hands them to the provider's member of Services.
    static void ResetGame();
    static void HandleGameOver();
    static bool RunBanked(); // the current run was banked by HandleGameOver
    static void ShowMessageBonusRoad(int type);
    // Key price of the next revive: 2 to the power `timeSaveMe`, held at the largest int
    // once it would overflow (videos raise the count for free, so it can grow large).
    static int ReviveKeyPrice(int timeSaveMe);
    static bool HandleReborn(); // pays the key price and revives; false when the keys do not suffice
    static void StartRebornGame();
    static void RebornGame();
    static void DestroyObstacles();
    static void ShowBonusFirst();
    static void ShowPanelEffectAddPoint(int point);
    // The floating "+n" text: a copy of panelEffectAddPoint at `location` under `parent`,
    // gone after `timeDestroy` seconds.
    static void ShowPanelEffectAddPoint(int pointAdd, zs::Vec3 location, zs::GameObject* parent, float timeDestroy);
    static void UpdateValueSensitivity();
    // The interface's text size as a factor: 1, 1.25 or 1.5 (a stored value that is none of
    // 100, 125, 150 gives 1).
    static float TextScale();
    static void SaveSettingValue();
    static void LoadDataSave();
    static void SaveCoin();
    static void SaveKey();
    static void SaveScore();
    static void SaveSkis();
    // Coins, keys, boards and head starts together, in one flush.
    static void SaveInventory();
    static void SaveScoreBooster();
    static void SaveHeadStart();
    static void UpdateIndexRunTerrain();
    // One mission event of the run (missions).
    static void AddingMissionsData(Missions kind, int value);
    // Locks or unlocks the in-run head-start button (board and head start).
    static void SetAllowHoverbike(bool valueSet);
    // ---- pick-ups and power-ups (runner/PanelShowUseItem.cpp, runner/ItemModels.cpp, runner/HeroSkis.cpp)
    static FloatPair GetTimeItemUse(TypeItems codeItem);                 // seconds (min, max) at the current level
    static void SetPanelShowItem(TypeItems codeItem, const std::string& icon, ItemTimerEnds ends = {}); // start or restart a timer panel
    static zs::GameObject* SetModelUseItem(zs::GameObject* tran, const std::string& codeBody, zs::GameObject* itemAdd,
                                           const std::string& nameItem, bool autoScale);
    static void RemoveModelUseItem(zs::GameObject* tran, const std::string& nameItem);
    static zs::GameObject* HideModelUseItem(zs::GameObject* tran, const std::string& nameItem);
    static void RewardKeysSkis();
    // Missions, challenge and promo codes (their own flows; the pick-ups only call them).
    static void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, const zs::Vec3& point);
    static void UpdateValueMissions();
    static void UpdateValueChallenge();
    // The accepted mission of the day and challenge made ready for the next run (every game
    // reset, and each acceptance): counts to zero, the word's letters, a new reward amount.
    static void ResetMissions();
    static void ResetChallenge();
    static void CheckPromoCode();
    static void OpenPromoCodePage();
    static bool LoadOldDateTime(const std::string& prefix, DateTime& out);
    static void SaveNewDateTime(const std::string& prefix, const DateTime& value);
    // The rest of the save family (src/persistence/ModulesSave.cpp): each formats its field
    // and stores it with its enciphered copy.
    static void SaveNewDateTime(const std::string& prefix); // the current local date-time
    // Date-times kept as one text under a plain key ("DailyBonusCurrentTime", "UnicornTimer",
    // "MenuOfferTimer", "SpinUsedTime", ...): ISO 8601 local time, "2026-12-22T19:44:10".
    // Load gives false (and leaves `out` alone) when the key is absent or does not parse.
    static void SaveDateTimeText(const std::string& key, const DateTime& value);
    static bool LoadDateTimeText(const std::string& key, DateTime& out);
    static void SaveBodyHero();
    static void SaveSkisHero();
    static void SaveLevelRocket();
    static void SaveLevelPower();
    static void SaveLevelMagnet();
    static void SaveLevelXPoint();
    static void SaveLevelCable();
    static void SaveLevelSkis();
    static void SaveHearts();
    static void SaveCrowns();
    static void SaveCampanians();
    static void SaveMagicSticks();
    static void SaveCarrots();
    static void SaveTargetHearts();
    static void SaveTargetCrowns();
    static void SaveTargetCampanians();
    static void SaveTargetMagicSticks();
    static void SaveTargetCarrots();
    static void SaveListHeroUnlock();
    static void SaveListSkisUnlock();
    static void SaveGameGuide();
    static void SaveDataMissions();
    static void SaveDataChallenge();
    static void SaveDataMissionsOld();
    static void SaveDataChallengeOld();
    static void SaveRateGame();
    static void SaveCheckLanguage();
    static void SaveCheckInviteFB();
    static void SaveNetworkNamePlay();
    static void SaveNetworkNameRoom();
    static void SaveBonusFacebook();
    static void SaveBonusWinFirst();
    static void SaveIndexTypeTerrain();
    static void SaveIndexRunTerrain();
    static void SavePointRunTerrain();
    static void SavePointHeroTerrain();
    static void SaveCodeRunTerrain();
    static void SavePromoCodeCount();
    static void SaveListPromoCodesUnlock();
    static void SaveListPromoCodesDate();

    // Back to the defaults of a fresh process (tests, and a new game); the server
    // endpoints are rebuilt from the current settings.
    static void ResetToDefaults();
};

// A DataUpdaterEvent subscription that ends when it is destroyed or Reset, so a text field
// that holds one cannot be notified after it is gone.
class DataUpdaterSubscription {
public:
    DataUpdaterSubscription() = default;
    explicit DataUpdaterSubscription(std::function<void()> fn) : token_(Modules::SubscribeDataUpdater(std::move(fn))) {}
    ~DataUpdaterSubscription() { Reset(); }
    DataUpdaterSubscription(DataUpdaterSubscription&& o) noexcept : token_(o.token_) { o.token_ = 0; }
    DataUpdaterSubscription& operator=(DataUpdaterSubscription&& o) noexcept {
        if (this != &o) {
            Reset();
            token_ = o.token_;
            o.token_ = 0;
        }
        return *this;
    }
    DataUpdaterSubscription(const DataUpdaterSubscription&) = delete;
    DataUpdaterSubscription& operator=(const DataUpdaterSubscription&) = delete;
    // Subscribes `fn` in place of any earlier one.
    void Subscribe(std::function<void()> fn) {
        Reset();
        token_ = Modules::SubscribeDataUpdater(std::move(fn));
    }
    void Reset() {
        if (token_) Modules::UnsubscribeDataUpdater(token_);
        token_ = 0;
    }
    bool active() const { return token_ != 0; }

private:
    int token_ = 0;
};
