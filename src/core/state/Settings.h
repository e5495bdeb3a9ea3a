// Build and install settings that the game must not scatter as literals: server base
// addresses, the cipher's initial key, the data directory, the store channel of the build.
// Defaults here; the command line overrides the data directory at start-up.
#pragma once
#include <optional>
#include <string>

struct GameSettings {
    // Leaderboard and mission-of-the-day service (the game's own web service in server/).
    std::string leaderboardBase = "http://127.0.0.1:8765/";
    // Daily-challenge service.
    std::string challengeBase = "http://127.0.0.1:8765/";
    // Icons and link-redirect service.
    std::string assetsBase = "http://127.0.0.1:8765/assets/";
    std::string shortShareLink = "http://127.0.0.1:8765/s/zsr";
    // World-time service.
    std::string timeServiceUrl = "http://127.0.0.1:8765/time";
    // Remote configuration records (".../CommonData" and ".../BaseData" under it).
    std::string remoteConfigUrl = "http://127.0.0.1:8765/config";
    // The login page and the first-run intro (the game sets it from its options at start).
    bool firstRunPages = false;
    // The terms and privacy pages (the subscription page, the settings, the login page).
    std::string termsUrl = "http://127.0.0.1:8765/terms";
    std::string privacyUrl = "http://127.0.0.1:8765/privacy";
    // World-time service: the zone's name is appended ("EST").
    std::string worldTimeUrl = "http://127.0.0.1:8765/timezone/";
    // Reverse geocoding of the player's country: only with an address and a location
    // given here (none by default, so the country comes from the system language alone).
    std::string geocodeUrl;
    std::optional<double> latitude, longitude;
    // Where a store link ("market://details?id=…") opens on the desktop, its query appended;
    // "" = store links open nothing.
    std::string storeWebPage = "http://127.0.0.1:8765/store/";
    // The exit page's picture when the configuration names none (under assetsBase).
    std::string ExitPictureUrl() const { return assetsBase + "exit/promo.png"; }
    // The game's own package on the stores (its store page: rating, updates).
    std::string packageId = "org.zanthor.squadrun";
    // The promo code of the reference configuration; never written to a log.
    std::string promoCode;
    // Every address above under another server base ("--server URL"); the base ends in "/".
    void UseServer(std::string base);
    // The cipher key of the guarded saves until the start-up load replaces it with the
    // first 5 characters of this install's identifier.
    std::string initialCipherKey = "zanthor";
    // Where saves live ("" = $XDG_DATA_HOME/zanthor-squad-run, else ~/.local/share/zanthor-squad-run).
    std::string dataDir;
    // Authored content ("--content-dir"; "" = found beside the executable).
    std::string contentDir;
    // The colour-safe look of pick-ups and warnings (settings.ini colour_safe; the dialog).
    bool colourSafe = false;
    // The run pauses when the game controller is unplugged (settings.ini pause_on_pad_loss).
    bool pauseOnPadLoss = true;

    static GameSettings& Get();
    // The folder saves go to: dataDir when set, else the XDG default (not created here).
    std::string ResolvedDataDir() const;
    // The content folder: contentDir when set, else share/zanthor-squad-run found beside
    // the executable (an install's <prefix>/share, or the build folder's own); "" = none.
    std::string ResolvedContentDir() const;
};

// The store channel the build is made for; only the ad facade reads it. The desktop build
// has no channel SDK, hence NoAd.
struct GameSetting {
    enum class ChannelType : int { XiaoMi = 0, Oppo = 1, Vivo = 2, TikTaok = 3, _233 = 4, Ios = 5, Huawei = 6, HuaweiTest = 7, NoAd = 8 };
    inline static ChannelType appChannelType = ChannelType::NoAd;

    static bool IsXiaoMi() { return appChannelType == ChannelType::XiaoMi; }
    static bool IsOppo() { return appChannelType == ChannelType::Oppo; }
    static bool IsVivo() { return appChannelType == ChannelType::Vivo; }
    static bool IsTiTaok() { return appChannelType == ChannelType::TikTaok; }
    static bool Is_233() { return appChannelType == ChannelType::_233; }
    static bool IsIos() { return appChannelType == ChannelType::Ios; }
    static bool IsHuawei() { return appChannelType == ChannelType::Huawei; }
    static bool IsHuaweiTest() { return appChannelType == ChannelType::HuaweiTest; }
    static bool IsNoAd() { return appChannelType == ChannelType::NoAd; }
};

// Names of saved keys and files shared by the platform code and the saves.
struct GameConstants_QuillMark {
    // The structured game-data file in the data folder.
    static std::string LocalGameDataPath() { return GameSettings::Get().ResolvedDataDir() + "/GameData.dat"; }
    static constexpr const char* MENUAD_DOWNLOADED = "last_download_time";
    static constexpr const char* INSTALLCOUNT_INCREASE = "CountIncreasedOnInstall";
    static constexpr const char* QuillMarkAd = "quillmark_ad";
    static constexpr const char* PreviousAdPkg = "previous_pkg";
    static constexpr const char* NOTIFICATION_IDS = "NotificationIds";
    // The world-time service address (a setting).
    static std::string DATE_TIME_URL() { return GameSettings::Get().timeServiceUrl; }
    static constexpr const char* LANGUAGE_INDEX = "LanguageIndex";
    static constexpr const char* RATED = "RATED";
    static constexpr const char* NOADS = "NOADS";
};
