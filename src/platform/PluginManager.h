// The platform bridge for analytics marks, the placement hooks of rewarded videos and
// interstitials, store prices, sharing, rating, more games, toasts and the alert dialog.
// Instance() stays null until the game installs it at start-up; callers skip their calls
// while it is null. Virtual so tests can stand in for it.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/Modules.h"

namespace zs {
class UiText;
}
class StoreCatalogue;

enum class ShareTarget { FACEBOOK, TWITTER, WHATSAPP, INSTAGRAM, COMMON };
enum class ProductTextKind { Normal, DisCount, Normal_Subscription, Normal_Discount, Subscription };

// Placements of the rewarded-video route.
enum class RewardType_QuillMark : int {
    Revive = 0, DoubleReward = 1, Hammer = 2, Coins = 3, Get250Coins = 4, MenuFreeCoins = 5, FreeHoverboard = 6,
    ResultsFreeCoins = 7, SkipMissions = 8, GiftOpenDoubleReward = 9, FreeSpin = 10, FreeKey = 11,
    DailyBonus2X = 12, FreeStuff = 13,
};
inline constexpr int kRewardPlacementCount = 14;
// "DoubleReward" -> DoubleReward; the menu boxes' "Menu_FreeSkis" / "Menu_FreeKey" name their
// placements too. False for an unknown name.
bool RewardPlacementByName(const std::string& name, RewardType_QuillMark& out);

// Fills Services::gameSide, through which the channel facade (SDKManager) reaches the
// installed PluginManager.
struct Services;
void ProvidePluginServices(Services& services);

// The in-game alert: a title, a text and two answers.
struct AlertRequest {
    std::string title, text;
    std::string yes = "Yes", no = "No";
    std::function<void()> onYes, onNo;
};

class PluginManager {
public:
    virtual ~PluginManager() = default;

    static PluginManager* Instance();
    static void SetInstance(PluginManager* plugin);

    // Analytics: the player reached a page or pressed a button ("RevivePage_UseKey_Button").
    // Recorded nowhere: no analytics back end, nothing is sent.
    virtual void SetReachedPage(std::string_view mark);

    // --- rewarded videos by placement
    // Sets RewardPlacement and plays a video; when it is watched the placement's row grants
    // (MainThreadOnRewardedFinished). Closed early: OnRewardVideoMiddleClosed; none to
    // show: OnNoRewardedVideoAdsFound.
    virtual void ShowRewardedVideoAd(RewardType_QuillMark placement);
    inline static RewardType_QuillMark RewardPlacement = RewardType_QuillMark::Revive;
    // The grant of a watched video by RewardPlacement: Coins +200, Get250Coins +250 (saved,
    // with toasts), FreeHoverboard +1 board (saved), Hammer nothing; the other placements
    // run the handler their screen put in the table (none: nothing, one log line).
    void MainThreadOnRewardedFinished();
    void OnRewardVideoMiddleClosed();
    void OnAdmobRewardedClosed();
    void OnNoRewardedVideoAdsFound();
    // A screen's grant for a placement (revive, double coins, mission skip, spin, ...).
    void SetPlacementHandler(RewardType_QuillMark placement, std::function<void()> grant);
    bool HasPlacementHandler(RewardType_QuillMark placement) const;

    // --- interstitial hooks: count, mark, then an interstitial after the configured delay
    // when none was shown for AdToAdDelay seconds and no run is going on.
    virtual void ShowLevelFailedInterstitialAd();
    virtual void ShowLevelCompletedInterstitialAd();
    virtual void ShowPauseToHomeInterstitalAd();
    virtual void RequestRewardedVideoAd() {}
    virtual void RequestInterstitial() {}
    inline static int LevelFailCount = 0;
    double lastShown = -1e9;  // real seconds of the last interstitial asked for
    // Remote configuration numbers ("AdsDelay_LevelFailedDelay" ...); default when absent.
    std::function<double(std::string_view key, double fallback)> remoteNumber;

    // Writes the store price label of product `index` into `text` (the catalogue's label).
    virtual void SetProductText(int index, zs::UiText* text, ProductTextKind kind);
    void SetCatalogue(const StoreCatalogue* catalogue) { catalogue_ = catalogue; }

    // Whether the game's services answer (`online`, set where the game is assembled); false
    // when unset. Ad channels that make their ads on the device do not ask.
    virtual bool IsOnline() const { return online ? online() : false; }
    std::function<bool()> online;
    virtual void MoreGames() {}
    virtual void NativeShare(ShareTarget target);
    // The game's own store page ("market://details?id=" + its package), through the app's
    // URL opener, which opens store links as the desktop's store web page.
    virtual void RateUS();

    // --- the rate, share and update prompts, through the alert dialog
    // What they read of the remote configuration (set where the game is assembled); none
    // while there is no configuration record, and then no prompt opens.
    struct PromptSettings {
        bool rateEnabled = false;
        std::vector<int> rateLevels, shareLevels;
        std::string shareMessage;
        std::string latestVersion; // the newest published version of this build; "" = none
    };
    std::function<std::optional<PromptSettings>()> promptSettings;
    // "Please Rate this game" ("Rate US" / "Cancel"): yes opens the store page and marks
    // the game record rated. False when no prompt opened.
    bool ShowRatePopUp();
    // The configured share message ("Share" / "Cancel"): yes shares.
    bool ShowSharePopUp();
    // The same only for a number the configuration lists (rate: while enabled and not yet
    // rated).
    bool ShowRatePopUp(int levelNumber);
    bool ShowSharePopUp(int levelNumber);
    // When the configuration names a newer version than this build: "Update" opens the
    // store page, "Later" cancels the notice for this process. False when none opened.
    bool ShowUpdatePopUp(const std::string& currentVersion);
    bool updateNoticeCancelled = false;
    // "1.10" is newer than "1.9"; anything but dot-separated numbers never is.
    static bool NewerVersion(const std::string& latest, const std::string& current);

    // A toast: "<n> Coins Added Successfully" (either wording) shows n and the localized
    // "Gold Added Successfully", "... Diamond Added Successfully" likewise, any other text
    // its localized self.
    virtual void ShowToast(const std::string& text);
    // A localizer appends the shown wording of `text` to `out` (a toast in a run reuses
    // the room of the text it is written into).
    using Localizer = std::function<void(const std::string& text, std::string& out)>;
    static std::string ToastWording(const std::string& msg, const Localizer& localize);
    // The same wording written into `out` (its room is reused).
    static void ToastWording(const std::string& msg, const Localizer& localize, std::string& out);
    Localizer localize; // identity when unset

    // The in-game alert dialog (exit, rate and share ask through it). Without a dialog
    // the answer is "No".
    virtual void ShowAlert(AlertRequest request);
    std::function<void(AlertRequest)> alertView;
    // The promoted game's picture for the exit page, as the engine's picture name; "" until
    // it has been downloaded (the page draws its own meanwhile).
    std::string gameExitTexture;
    // "Quit the game?" through the alert; "Yes" runs `quit`.
    void ShowExitPrompt(std::function<void()> quit);

    // The network-corrected date and time: the local clock moved by the difference the time
    // service reported, once it has answered; the local clock alone until then.
    std::optional<int64_t> networkClockOffset;
    DateTime CurrentDateTime() const;
    // The same through the installed bridge; the local clock without one.
    static DateTime Now();

    // Real time passing: runs the delayed interstitials.
    void Tick(double realSeconds);
    double now() const { return clock_; }

private:
    void ScheduleInters(double delay);

    std::array<std::function<void()>, kRewardPlacementCount> handlers_{};
    const StoreCatalogue* catalogue_ = nullptr;
    double clock_ = 0.0;
    double intersDue_ = -1.0;
    std::string toastShown_ = std::string(128, '\0'); // room each toast's wording is built in
};

// Marks an analytics page when the bridge exists (the common case of every button).
void MarkReachedPage(std::string_view mark);

// The games service (leaderboard score and achievements). Null until a handler exists.
class GooglePlayGamesHandler {
public:
    virtual ~GooglePlayGamesHandler() = default;
    static GooglePlayGamesHandler* Instance();
    static void SetInstance(GooglePlayGamesHandler* handler);
    virtual void ReportScore(long long /*score*/, const std::string& /*leaderboardId*/) {}
    virtual void ReportProgress(const std::string& /*achievementId*/, double /*percent*/) {}
};
