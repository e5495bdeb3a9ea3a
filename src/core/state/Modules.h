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

// Six saved integers: year, month, day, hour, minute, second (local time).
struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
};

// A new field is also named in ZS_MODULES_FIELDS (Modules.cpp) so ResetToDefaults restores
// it; a test fails otherwise.
struct Modules {
    // --- record version
    inline static int versionCode = 2;

    // --- inventory totals (persisted)
    inline static int totalKey = 10;
    inline static int totalCoin = 0;
    inline static float totalScore = 100;
    inline static float totalScoreNow = 0;
    inline static int totalSkis = 5;
    inline static int totalScoreBooster = 0;
    inline static int totalHeadStart = 0;
    inline static int totalMysteryBox = 0;
    inline static int totalHearts = 0, totalCampanians = 0, totalCrowns = 0, totalMagicSticks = 0, totalCarrots = 0;
    inline static int targetHeartsCount = 0, targetCampaniansCount = 0, targetCrownCount = 0,
                      targetMagicStickCount = 0, targetCarrotsCount = 0;
    inline static int maxHoverboard = 9999;
    inline static int maxHeadstart = 10;
    inline static int maxScorebooster = 7;

    // --- run counters
    inline static StatusGame statusGame = StatusGame::menu;
    inline static int coinPlayer = 0;
    inline static float scorePlayer = 0;
    inline static int xPointPlayer = 1;
    inline static int numberXpoint = 1;
    inline static int timePlayer = 0;
    inline static int timeSaveMe = 0;
    inline static bool showScorePlay = false;
    inline static bool startBonusRoad = false;
    inline static int distanceEnemy = 1;
    inline static bool runAffterDownBonus = false;
    inline static bool runGameOverEffect = false;
    inline static bool getPointFirst = false;
    inline static float pitchCoin = 0.95f;
    inline static float oldTime = 0;
    inline static float oldTimePlayCoin = 0;
    inline static float speedGame = 0.78f;
    inline static float speedAddMoreUse = 1.0f;

    // --- power-up state
    inline static bool useSkis = false, usePower = false, useMagnet = false, useRocket = false, useJumper = false,
                       useXPoint = false, useCable = false, useBonus = false;
    inline static FloatPair timeUseSkis{10, 12};
    inline static FloatPair timeUsePower{5, 10}, timeUseMagnet{5, 10}, timeUseRocket{5, 10}, timeUseXPoint{5, 10},
                            timeUseCable{5, 10};
    inline static int levelUpgradePower = 0, levelUpgradeMagnet = 0, levelUpgradeRocket = 0, levelUpgradeXPoint = 0,
                      levelUpgradeCable = 0, levelUpgradeSkis = 0;
    inline static int maxLevelItem = 10;
    inline static float timeAddPerLevel = 3.0f;
    inline static bool allowUseHoverbike = true;

    // --- runner tuning constants
    inline static float maxSpeedGame = 1.5f;
    inline static float moreSpeedAni = 0;
    inline static float maxSpeedAni = 1.0f;
    inline static int timeFarEnemy = 5;
    inline static float speedSlowCollider = 0;
    inline static float speedAddUseRocket = 2.0f;
    inline static float rangeReborn = 200;
    inline static float rangeRunObj = 100;
    inline static float rangeShowCoin = 50;
    inline static float rangeTakeOff = 30;
    inline static float rangeHireBack = 10;
    inline static float timeShowChest = 1.5f;
    inline static zs::Vec2 KTCScenes{480, 800};

    // --- character and board selection (persisted)
    inline static std::string codeHeroUse = "001";
    inline static std::string codeSkisUse = "001";
    inline static std::vector<std::string> listHeroUnlock{"001"};
    inline static std::vector<std::string> listSkisUnlock{"001"};
    inline static std::string codeSkisReward = "002";
    inline static std::string codeHeroReward = "002";
    inline static std::vector<zs::GameObject*> listHeroUse, listSkisUse;
    inline static zs::GameObject* mainCharacter = nullptr;
    inline static int totalUnicorns = 10;
    inline static bool Unicorn5Unlocked = false;

    // --- user settings (persisted)
    inline static int indexLanguage = 10;
    inline static int volumeBackground = 1;
    inline static int volumeAction = 1;
    inline static int reducedEffect = 0;
    inline static int skyEffect = 0;
    inline static int valueSensitivity = 60;
    inline static int countryEnemy = 1;
    inline static int curvedWorld = 1;
    inline static int clickRate = 0;
    inline static int totalUseGame = 0;
    inline static int autoCheckLang = 1;
    inline static std::string gameGuide = "YES";
    inline static int stepGuide = 0;

    // --- track progress (persisted)
    inline static int indexTypeTerrain = 0;
    inline static int indexRunTerrain = 0;
    inline static float pointRunTerrain = 0;
    inline static float pointHeroTerrain = 0;
    inline static std::string listCodeTerrain;

    // --- social profile and leaderboard
    inline static std::string fbID = "Null", fbName = "Null", fbLinkAvatar = "Null";
    inline static std::string fbMyAvatar, fbEnemyAvatar; // picture names (downloaded avatars)
    inline static std::vector<std::string> fbAvatarEnemy, fbNameEnemy;
    inline static std::vector<float> fbHighScore;
    inline static std::string bonusFacebook = "No";
    inline static zs::Color colorListLine{235 / 255.0f, 235 / 255.0f, 235 / 255.0f, 1};
    inline static int coinBonusInvite = 300;
    inline static int coinMaxInvite = 5000;
    // Server endpoints: the settings' base addresses followed by the service's page
    // (ApplySettings rebuilds them once the settings are final).
    inline static std::string linkPost = GameSettings::Get().leaderboardBase + "PostScoreBS.php";
    inline static std::string linkGet = GameSettings::Get().leaderboardBase + "GetScoreBS.php";
    inline static std::string linkGetCountry = GameSettings::Get().leaderboardBase + "GetScoreCountryBS.php";
    inline static std::string linkGetDataMultiplayer = GameSettings::Get().leaderboardBase + "GetDataMultiplayerBS.php";
    inline static std::string linkGetMissions = GameSettings::Get().leaderboardBase + "GetMissions.php";
    inline static std::string linkGetChallenge = GameSettings::Get().challengeBase + "gamedownload/unicorn/GetChallenge.php";
    inline static float requestTime = 0.1f;
    inline static float maxTime = 10.0f;
    inline static std::string linkStoreGame = "?index=0";
    inline static std::string linkIconGame = GameSettings::Get().assetsBase + "Others/Icons/IconZanthor.png";
    inline static std::string linkChange = GameSettings::Get().assetsBase + "Others/ChangeLink.php";
    inline static std::string linkShortFB = GameSettings::Get().shortShareLink;
    inline static std::string userFBName, userFBPic;
    inline static zs::UiText* menuFbStatusText = nullptr;

    // --- ads and rewards bookkeeping
    inline static std::vector<std::string> listProductID{"ProductCoinA", "ProductKeyA"};
    inline static std::string itemBonusViewAds = "Skis";
    inline static FloatPair numberSkisBonus{1, 3};
    inline static FloatPair numberKeyBonus{1, 2};
    inline static int timeShowInterstitial = 2;
    inline static int runTimeShowInterstitial = 0;
    inline static bool isRewardedVideo = false;
    inline static bool stopSaveMeTimer = false;
    inline static int levelFailOfferPopupsCount = 0;

    // --- missions, challenges and rewards data
    inline static std::vector<ListMissionsClass> listMissions;
    inline static std::vector<ListChallengeClass> listChallenge;
    inline static bool newMissions = false, newChallenge = false;
    inline static std::string dataMissionsUse, dataChallengeUse, dataMissionsNew, dataChallengeNew, dataMissionsOld,
                              dataChallengeOld;
    inline static int indexItemMissions = 0, totalItemMissions = 0, runItemMissions = 0, indexBonusMissions = 0,
                      totalBonusMissions = 0, indexBonusChallenge = 0, totalBonusChallenge = 0;
    inline static std::vector<std::string> listTextRequire, listTextColect;
    inline static bool autoGetMissions = true, autoGetChallenge = true;
    inline static int currentDailyChallengeReward = 0;
    inline static int mTotalMissionsTypes = 18;
    inline static int mTotalMissionsToFillBar = 30;
    inline static zs::GameObject* MissionData = nullptr;
    inline static zs::GameObject* mMissionsToast = nullptr;
    inline static std::vector<int> mCurrentMissionAchieved;
    inline static int mCurrentMissionsUnlockedCount = 0;
    inline static std::vector<int> MissionsRewardsValue{100, 150, 200, 250};
    inline static std::vector<int> MissionsTargets_Set_1{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30};
    inline static std::vector<int> MissionsTargets_Set_2{20, 30, 40, 50, 60};
    inline static std::vector<int> MissionsTargets_Set_3{2000, 3000, 4000, 5000, 10000, 15000, 20000, 25000, 50000,
                                                         75000, 100000, 150000, 200000, 250000, 300000, 350000,
                                                         400000, 450000, 500000};
    inline static std::vector<int> MissionsTargets_Set_4{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
    inline static std::vector<int> RandomCount{50, 100, 150, 200};
    inline static int oldTypeMessage = 2;

    // --- promo codes and coupons
    inline static zs::GameObject* scratchCard = nullptr;
    inline static PromoCodeUnlockStatus promoCodeUnlockStatus = PromoCodeUnlockStatus::Hearts;
    inline static bool showPromoCodePage = false;
    inline static std::vector<std::string> listPromoCodes{""}, listPromoCodesDate{""};
    inline static int havingPromoCodes = 0;
    inline static bool earnedScratchCardFromDailyBonus = false, earnedScratchCardFromFreePromoCode = false,
                       freePromoCode = false, addPromoCode = false;

    // --- legacy online-match fields (pages still test them)
    inline static std::string namePlayOnline, nameRoomOnline;
    inline static std::vector<std::string> listNamePlayer;
    inline static bool startViewOnline = false;
    inline static zs::GameObject* networkManager = nullptr;
    inline static int winNow = 0, loseNow = 0, failNow = 0, bonusWin = 0, totalWin = 0;
    inline static int bonusFirst = 0;

    // --- page and offer bookkeeping
    inline static std::string nextPageOpenBox = "ShowAchievement";
    inline static bool autoTapPlay = false;
    inline static bool inUpgradePage = false, topRunClicked = false, resultsShopBackClicked = false, inMenu = false,
                       inUpgrade = false, inResults = false, mPlayStart = false, mOpenSpin = false,
                       mOpenFreeStuff = false, showingSurpriseGift = false, showingFreeHoverboard = false,
                       showMenuOfferBtn = false;
    inline static int upgradePageOpenedCount = 0, achievementPageOpenedCount = 0, shopPageOpenedCount = 0;
    inline static int surpriseGiftValue = 0;
    inline static ShopPagePlacement shopPagePlacement = ShopPagePlacement::Menu;
    inline static DateTime menuOfferStartTime;
    inline static zs::GameObject *menuOfferButton = nullptr, *offerPopups = nullptr, *upgradePageOfferPopups = nullptr,
                                 *resultsPageOfferPopups = nullptr, *surpriseOfferPopups = nullptr,
                                 *mBeginnersPack = nullptr, *ratePopup = nullptr, *sharePopup = nullptr,
                                 *dailyChallengePopup = nullptr, *SnowFlakes = nullptr;
    inline static zs::UiText *menuOfferTimerText = nullptr, *rateDescription = nullptr, *shareDescription = nullptr,
                             *challengeText = nullptr;

    // --- shared scene objects (bound by the main page; owned by the scene)
    inline static zs::GameObject *containMainGame = nullptr, *containHeroConstruct = nullptr,
                                 *containAchievement = nullptr, *containShopItem = nullptr,
                                 *containHighScore = nullptr, *containOpenBox = nullptr,
                                 *containScratchCard = nullptr;
    inline static zs::UiText *textCoinPlay = nullptr, *textScorePlay = nullptr, *textXPointPlay = nullptr,
                             *textHighScore = nullptr;
    inline static zs::GameObject *panelShowEatItemsLeft = nullptr, *panelShowEatItemsRight = nullptr,
                                 *panelEffectAddPoint = nullptr, *panelHighScoreNow = nullptr,
                                 *panelViewEnemy = nullptr, *panelGameGuide = nullptr, *panelMissions = nullptr,
                                 *panelChallenge = nullptr, *panelBonus = nullptr, *panelCrackGlass = nullptr,
                                 *panelBGEffectBonus = nullptr, *panelTextEffectBonus = nullptr,
                                 *panelTextEffectWinLose = nullptr, *panelFakeCity = nullptr,
                                 *containMesItems = nullptr, *containButtonBuy = nullptr,
                                 *containEffectAddPoint = nullptr, *parentResultOnline = nullptr;
    inline static zs::GameObject *mesSaveMeBox = nullptr, *mesNotEnoughKey = nullptr, *bonusFirstBox = nullptr,
                                 *resultOnlineBox = nullptr;
    inline static zs::GameObject *itemSkis = nullptr, *itemShoeLeftFront = nullptr, *itemShoeRightFront = nullptr,
                                 *itemShoeLeftBack = nullptr, *itemShoeRightBack = nullptr, *itemMagnet = nullptr,
                                 *itemRocket = nullptr, *itemCable = nullptr;
    inline static zs::GameObject *parReborn = nullptr, *parSkisCollider = nullptr, *parSpeedFly = nullptr;
    inline static zs::GameObject *heart = nullptr, *campanians = nullptr, *crown = nullptr, *magicStick = nullptr,
                                 *carrots = nullptr;
    inline static zs::UiText *heartText = nullptr, *campaniansText = nullptr, *crownText = nullptr,
                             *magicStickText = nullptr, *carrotsText = nullptr;
    inline static zs::GameObject *targetHeart = nullptr, *targetCampanians = nullptr, *targetCrown = nullptr,
                                 *targetMagicStick = nullptr, *targetCarrots = nullptr;
    inline static zs::UiText *targetHeartText = nullptr, *targetCampaniansText = nullptr, *targetCrownText = nullptr,
                             *targetMagicStickText = nullptr, *targetCarrotsText = nullptr;
    inline static zs::GameObject *listResources = nullptr, *poolTerrains = nullptr, *poolOthers = nullptr,
                                 *facebookController = nullptr;
    inline static zs::UiText* textDebug = nullptr;
    inline static std::vector<std::string> listIconItem, listIconBonus;
    inline static std::string iconHeadStart = "headStart", iconScoreBooster = "scoreBooster", iconAvatarNull = "avatar";

    // --- audio
    inline static std::vector<zs::SoundPlayer*> audioSource;
    inline static const zs::AudioClip *audioBackgrond = nullptr, *audioRoadBonus = nullptr, *audioButton = nullptr,
                                      *audioTapPlay = nullptr, *audioOpenBox = nullptr, *audioSwipeMove = nullptr,
                                      *audioSwipeUp = nullptr, *audioSwipeDown = nullptr, *audioUpSkis = nullptr,
                                      *audioCollider = nullptr, *audioColliderDie = nullptr, *audioSurprise = nullptr,
                                      *audioShowMessage = nullptr, *audioRocket = nullptr, *audioCable = nullptr,
                                      *audioTrapoline = nullptr, *audioBrokenGlass = nullptr,
                                      *audioParReborn = nullptr, *audioParColSkis = nullptr,
                                      *audioBonusText = nullptr, *audioEatBonusBox = nullptr,
                                      *audioPoStart = nullptr, *audioPoNear = nullptr, *audioPoFar = nullptr,
                                      *audioHighScore = nullptr, *audioKeyCollectingSound = nullptr,
                                      *audioScratchCard = nullptr;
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
    static int IntChallengeBonus(const std::string& word);
    static std::string ConvertIntArrayToString(const std::vector<int>& values, const std::string& separator = ",");
    static void CheckShowAds();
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
    static void SaveSettingValue();
    static void LoadDataSave();
    static void SaveCoin();
    static void SaveKey();
    static void SaveScore();
    static void SaveSkis();
    static void SaveScoreBooster();
    static void SaveHeadStart();
    static void UpdateIndexRunTerrain();
    // One mission event of the run (missions).
    static void AddingMissionsData(Missions kind, int value);
    // Locks or unlocks the in-run head-start button (board and head start).
    static void SetAllowHoverbike(bool valueSet);
    // ---- pick-ups and power-ups (runner/PanelShowUseItem.cpp, runner/ItemModels.cpp, runner/HeroSkis.cpp)
    static FloatPair GetTimeItemUse(TypeItems codeItem);                 // seconds (min, max) at the current level
    static void SetPanelShowItem(TypeItems codeItem, const std::string& icon); // start or restart a timer panel
    static zs::GameObject* SetModelUseItem(zs::GameObject* tran, const std::string& codeBody, zs::GameObject* itemAdd,
                                           const std::string& nameItem, bool autoScale);
    static void RemoveModelUseItem(zs::GameObject* tran, const std::string& nameItem);
    static zs::GameObject* HideModelUseItem(zs::GameObject* tran, const std::string& nameItem);
    static void RewardKeysSkis();
    // Missions, challenge and promo codes (their own flows; the pick-ups only call them).
    static void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, const zs::Vec3& point);
    static void UpdateValueMissions();
    static void UpdateValueChallenge();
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
    // Names of every field ResetToDefaults restores (a test holds it against this header).
    static const std::vector<const char*>& ResetFieldNames();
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
