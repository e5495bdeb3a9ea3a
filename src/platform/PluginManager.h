// The platform bridge for analytics marks, interstitial requests, store prices, sharing,
// rating, more games and toasts. Instance() stays null until the bridge object exists;
// callers skip their calls while it is null. Virtual so the bridge (and tests) fill it in.
#pragma once
#include <string>

namespace zs {
class UiText;
}

enum class ShareTarget { FACEBOOK, TWITTER, WHATSAPP, INSTAGRAM, COMMON };
enum class ProductTextKind { Normal };

class PluginManager {
public:
    virtual ~PluginManager() = default;

    static PluginManager* Instance();
    static void SetInstance(PluginManager* plugin);

    // Analytics: the player reached a page or pressed a button ("RevivePage_UseKey_Button").
    virtual void SetReachedPage(const std::string& /*mark*/) {}
    virtual void RequestRewardedVideoAd() {}
    virtual void RequestInterstitial() {}
    virtual void ShowLevelFailedInterstitialAd() {}
    virtual void ShowPauseToHomeInterstitalAd() {}
    // Writes the store price of product `index` into `text`.
    virtual void SetProductText(int /*index*/, zs::UiText* /*text*/, ProductTextKind /*kind*/) {}
    virtual bool IsOnline() const { return false; }
    virtual void MoreGames() {}
    virtual void NativeShare(ShareTarget /*target*/) {}
    virtual void RateUS() {}
    virtual void ShowToast(const std::string& /*text*/) {}
};

// Marks an analytics page when the bridge exists (the common case of every button).
void MarkReachedPage(const std::string& mark);

// The games service (leaderboard score and achievements). Null until a handler exists.
class GooglePlayGamesHandler {
public:
    virtual ~GooglePlayGamesHandler() = default;
    static GooglePlayGamesHandler* Instance();
    static void SetInstance(GooglePlayGamesHandler* handler);
    virtual void ReportScore(long long /*score*/, const std::string& /*leaderboardId*/) {}
    virtual void ReportProgress(const std::string& /*achievementId*/, double /*percent*/) {}
};
