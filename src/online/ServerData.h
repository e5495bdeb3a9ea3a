// The configuration record that steers ads, pop-ups, offers and links: two parts, CommonData
// and BaseData. Authored values ship in data/online/; a refresh from the configuration
// service replaces only the fields that pass their checks, and the accepted record is kept
// in the data folder for the next start. Start-up never waits for the network.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace zs {
class IWebClient;
class DataErrors;
} // namespace zs

namespace zs::online {

struct QuillMarkAdRecord {
    std::string Landscape_Link, Portrait_Link, PackageName;
};
struct MenuAdRecord {
    std::vector<std::string> excludeMenuAds;
    QuillMarkAdRecord QuillMarkAd;
};
struct DiscountRecord {
    bool isAvailable = false;
    std::string DisCountText;
};
struct ExitPageRecord {
    std::string Landscape_Link, Portrait_Link;
};
struct MiniMoreGamesRecord {
    bool isEnabled = false;
    std::string folderLocation;
    std::vector<std::string> miniGamesPkg;
    int version = 0;
};
struct CommonDataRecord {
    MenuAdRecord MenuAd;
    DiscountRecord Discount;
    ExitPageRecord ExitPage;
    std::string MoreGames;
    MiniMoreGamesRecord MiniMoreGames;
};

enum ADSHOWINGTYPE : int { NORMAL = 0, ROTATIONAL = 1, BACKUP_ROTATIONAL = 2 };

struct PromoRecord {
    bool isEnabled = false;
    int PromoCoins = 0;
    std::string PromoCode; // never written to a log
};
struct ShareRecord {
    std::string FacebookShare, WhatsAppShare, TwitterShare;
};
struct RatePopUpRecord {
    bool isEnabled = false;
    std::vector<int> levelNumbers;
    std::string message;
    int Coins = 0;
    bool isNotNowButton = false;
};
struct SharePopUpRecord {
    std::vector<int> levelNumbers;
    std::string message;
    int Coins = 0;
};
struct AdsDelayRecord {
    float AdToAdDelay = 0, LevelCompletedDelay = 0, LevelFailedDelay = 0;
};
struct VersionRecord {
    std::string armv7, x86;
};
struct ExitGameRecord {
    std::string gameLink, gamePackage;
};
struct OfferSwitch {
    bool isAvailable = false;
    std::string offerText;
};
struct GameIAPPopupsRecord {
    OfferSwitch unlockAllUnicorns, heartCrownGold, campanianMagicGold, heart, crown, campanian, magicStick,
        keysOfferPack, unicornOfferPack;
};
struct BaseDataRecord {
    int InterstitialAdsShowingType = NORMAL, RewardedAdsShowingType = NORMAL;
    int BackupRotationalInterstitialAdsCount = 0, BackupRotationalRewardedAdsCount = 0;
    std::vector<int> MenuAds, VideoAds, RewardVideoAds, InterstitialAds;
    PromoRecord Promo;
    ShareRecord Share;
    RatePopUpRecord RatePopUp;
    SharePopUpRecord SharePopUp;
    AdsDelayRecord AdsDelay;
    bool isBannerAdAvailable = false, isMiniBannerAdAvailable = false;
    VersionRecord version;
    bool IncludeNonConsumableInSubscription = false;
    bool isalterAds = false;
    ExitGameRecord ExitGame;
    int exitPageAdType = 0;
    GameIAPPopupsRecord gameIAPPopups;
    std::string couponCodeL;
    bool isAdaptiveBannerAdAvailable = false;
};

// Whole records as JSON objects, members in field order. `maskSecrets` writes the promo
// code as "***" (for logs).
nlohmann::ordered_json ToJson(const CommonDataRecord& r);
nlohmann::ordered_json ToJson(const BaseDataRecord& r, bool maskSecrets = false);

// Reads a configuration text into `into`, field by field: each field that is present and
// passes its check replaces the value in `into`; the others keep theirs and are listed in
// `rejected` ("RatePopUp.Coins: above 100000"). False (and `into` untouched) when the text
// is larger than 64 KiB, is no JSON or is no object.
inline constexpr size_t kMaxConfigBytes = 64 * 1024;
bool ApplyConfig(const std::string& text, CommonDataRecord& into, std::vector<std::string>& rejected,
                 std::string& error);
bool ApplyConfig(const std::string& text, BaseDataRecord& into, std::vector<std::string>& rejected, std::string& error);

// The authored records' faults, for the start-up check of every authored file.
void CheckServerData(const std::string& authoredDir, zs::DataErrors& faults);

// Where the holder finds its files and addresses (settings).
struct ServerDataSources {
    std::string authoredDir;        // data/online: the reference records (must be valid)
    std::string cacheDir;           // the data folder: the last accepted refresh
    std::string commonUrl, baseUrl; // "" = no refresh
};

// The one holder of the two records (ServerDataHandler::Instance, set by the holder itself
// when it is created and cleared when it goes).
class ServerDataHandler : public zs::Component {
public:
    CommonDataRecord CommonData;
    BaseDataRecord BaseData;
    bool isInitilized = false;
    std::string CommomDataFileName = "CommonData.json";
    std::string BaseDataFileName = "BaseData.json";

    static ServerDataHandler* Instance;
    void Awake() override;
    void OnDestroy() override;

    // The authored records, then the cached refresh over them. A broken authored file is a
    // content error ("file:line: entry: reason"); a broken cache is only logged.
    bool Load(const ServerDataSources& sources, std::string& error);
    // Starts the refresh from the service (never waited for); accepted fields go into the
    // records and into the cache files.
    void Refresh(zs::IWebClient& web);
    // Step-wise: a frame later the holder is ready; `loaded` runs then (start-up goes on).
    void LoadServerData(std::function<void(ServerDataHandler&)> loaded);

    // The reference records as JSON to the log (the promo code masked).
    static void CreateDefaultServerJSON(const CommonDataRecord& c, const BaseDataRecord& b);

    bool refreshing() const { return refreshing_; }
    bool Call(std::string_view method) override;

private:
    zs::Routine RefreshRoutine(zs::IWebClient* web);
    zs::Routine LoadRoutine(std::function<void(ServerDataHandler&)> loaded);
    ServerDataSources sources_;
    bool refreshing_ = false;
};

} // namespace zs::online
