/*
 * Joins the game's screens to rewarded videos, interstitials, store labels, prompts and toasts. A
 * video request stores its placement in the static RewardPlacement, and the finished callback
 * picks the grant by that value, so the placement has to be chosen before the video ends. The
 * interstitial hooks set a due time on a clock that Tick advances, and Tick later decides whether
 * the ad is asked for or dropped. Prompts build an AlertRequest and go through ShowAlert, which
 * answers No itself when there is no dialog. Other modules reach the installed object through the
 * callbacks of ProvidePluginServices.
 */
#include "platform/PluginManager.h"

#include <algorithm>
#include <utility>

#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "core/state/Settings.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "persistence/DateTimeText.h"
#include "persistence/GameData.h"
#include "platform/Purchases.h"
#include "platform/SDKManager.h"
#include "platform/StoreCatalogue.h"
#include "platform/ToastMgr.h"

namespace {
// Not owned here: SetInstance just stores the pointer, so it must be reset to null before the
// object dies, or the null checks pass on a dangling pointer.
PluginManager* g_plugin = nullptr;
GooglePlayGamesHandler* g_games = nullptr;

struct PlacementName {
    const char* name;
    RewardType_QuillMark placement;
};
// Two names may share a placement, as "FreeKey" and "Menu_FreeKey" do. Comparison is exact, case
// included, and a placement without a row can't be chosen by name.
constexpr PlacementName kPlacementNames[] = {
    {"Revive", RewardType_QuillMark::Revive},
    {"DoubleReward", RewardType_QuillMark::DoubleReward},
    {"Hammer", RewardType_QuillMark::Hammer},
    {"Coins", RewardType_QuillMark::Coins},
    {"Get250Coins", RewardType_QuillMark::Get250Coins},
    {"MenuFreeCoins", RewardType_QuillMark::MenuFreeCoins},
    {"FreeHoverboard", RewardType_QuillMark::FreeHoverboard},
    {"Menu_FreeSkis", RewardType_QuillMark::FreeHoverboard},
    {"ResultsFreeCoins", RewardType_QuillMark::ResultsFreeCoins},
    {"SkipMissions", RewardType_QuillMark::SkipMissions},
    {"GiftOpenDoubleReward", RewardType_QuillMark::GiftOpenDoubleReward},
    {"FreeSpin", RewardType_QuillMark::FreeSpin},
    {"FreeKey", RewardType_QuillMark::FreeKey},
    {"Menu_FreeKey", RewardType_QuillMark::FreeKey},
    {"DailyBonus2X", RewardType_QuillMark::DailyBonus2X},
    {"FreeStuff", RewardType_QuillMark::FreeStuff},
};

// Seconds, used as they stand without remoteNumber and otherwise handed to it as the fallback.
constexpr double kLevelFailedDelay = 1.0, kLevelCompletedDelay = 1.0, kAdToAdDelay = 30.0;

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
} // namespace

bool RewardPlacementByName(const std::string& name, RewardType_QuillMark& out) {
    for (const auto& p : kPlacementNames)
        if (name == p.name) return out = p.placement, true;
    return false;
}

// The callbacks look up Instance() when they run, not when they are filled in, so this may be
// called before the bridge is installed, and a later replacement is picked up.
void ProvidePluginServices(Services& services) {
    auto& s = services.gameSide;
    s.notice = [](const std::string& text) {
        if (auto* p = PluginManager::Instance()) p->ShowToast(text);
    };
    s.servicesUp = [] {
        auto* p = PluginManager::Instance();
        return p && p->IsOnline();
    };
    s.choosePlacement = [](const std::string& name) {
        RewardType_QuillMark where{};
        // An unknown name leaves the earlier RewardPlacement in force, so the caller must heed the
        // false before it starts a video.
        if (!RewardPlacementByName(name, where)) return false;
        PluginManager::RewardPlacement = where;
        return true;
    };
    s.grantWatched = [] {
        if (auto* p = PluginManager::Instance()) p->MainThreadOnRewardedFinished();
    };
    s.quitPrompt = [](std::function<void()> quit) {
        if (auto* p = PluginManager::Instance()) p->ShowExitPrompt(std::move(quit));
    };
}

PluginManager* PluginManager::Instance() { return g_plugin; }
void PluginManager::SetInstance(PluginManager* plugin) { g_plugin = plugin; }

void PluginManager::SetReachedPage(std::string_view /*mark*/) {}

void MarkReachedPage(std::string_view mark) {
    if (auto* p = PluginManager::Instance()) p->SetReachedPage(mark);
}

// ---- rewarded videos by placement

void PluginManager::ShowRewardedVideoAd(RewardType_QuillMark placement) {
    // Set before the request, because the finished callback carries no placement and reads this
    // static when it runs.
    RewardPlacement = placement;
    auto* sdk = SDKManager::Instance();
    if (!sdk) return OnNoRewardedVideoAdsFound();
    // Both callbacks capture this, so the bridge has to outlive the video.
    const auto started = sdk->RequestVideo([this] { MainThreadOnRewardedFinished(); },
                                           [this] { OnRewardVideoMiddleClosed(); });
    // Every result but Started counts as no video, which clears stopSaveMeTimer.
    if (started != SDKManager::VideoStart::Started) OnNoRewardedVideoAdsFound();
}

void PluginManager::MainThreadOnRewardedFinished() {
    // The facade has already put back the time scale the video found.
    Modules::isRewardedVideo = true;
    switch (RewardPlacement) {
        case RewardType_QuillMark::Coins:
            Modules::totalCoin += 200;
            // Saved before the toast, so the message reports coins already stored: a total of 300
            // is saved as 500.
            Modules::SaveCoin();
            ShowToast("200 Coins Added Successfully !");
            return;
        case RewardType_QuillMark::Get250Coins:
            Modules::totalCoin += 250;
            Modules::SaveCoin();
            ShowToast("250 Coins Added Successfully !");
            return;
        case RewardType_QuillMark::FreeHoverboard:
            Modules::totalSkis += 1;
            Modules::SaveSkis();
            return;
        case RewardType_QuillMark::Hammer: return;
        case RewardType_QuillMark::Revive:
            // Without a revive dialog, the daily bonus's doubling takes it.
            if (!handlers_[static_cast<int>(RewardType_QuillMark::Revive)]) {
                // If this slot is empty too, the video ends with no grant and without the warning
                // below.
                if (auto& h = handlers_[static_cast<int>(RewardType_QuillMark::DailyBonus2X)]) h();
                return;
            }
            break;
        default: break;
    }
    const int i = static_cast<int>(RewardPlacement);
    // RewardPlacement is a public static, so its number is checked against the table's 0 to 13
    // before it is used as an index.
    if (i < 0 || i >= kRewardPlacementCount || !handlers_[i]) {
        ZS_LOG_WARN("video: placement %d has no grant handler; nothing granted", i);
        return;
    }
    // Runs a copy, because a handler may replace or clear its own slot through
    // SetPlacementHandler, which would destroy the function while it executes.
    auto grant = handlers_[i];
    grant();
}

// Closing early also takes back isRewardedVideo; the two callbacks below leave that flag alone.
void PluginManager::OnRewardVideoMiddleClosed() {
    Modules::stopSaveMeTimer = false;
    Modules::isRewardedVideo = false;
}
void PluginManager::OnAdmobRewardedClosed() { Modules::stopSaveMeTimer = false; }
void PluginManager::OnNoRewardedVideoAdsFound() { Modules::stopSaveMeTimer = false; }

// Replaces the earlier handler, and an empty function clears the slot. A screen whose handler
// captures it must clear the slot before it goes; for Revive, an empty slot also sends the grant
// to DailyBonus2X.
void PluginManager::SetPlacementHandler(RewardType_QuillMark placement, std::function<void()> grant) {
    const int i = static_cast<int>(placement);
    if (i >= 0 && i < kRewardPlacementCount) handlers_[i] = std::move(grant);
}
bool PluginManager::HasPlacementHandler(RewardType_QuillMark placement) const {
    const int i = static_cast<int>(placement);
    return i >= 0 && i < kRewardPlacementCount && handlers_[i] != nullptr;
}

// ---- interstitials

void PluginManager::ScheduleInters(double delay) {
    auto* sdk = SDKManager::Instance();
    // Ads fetched over the network need it; ads made on the device do not.
    if (!sdk || !sdk->channel()) return;
    if (sdk->channel()->FetchesAds() && !IsOnline()) return;
    // There is one due time, so a later call overrides a waiting one. A negative delay counts as
    // zero; at clock 50 a delay of 1 gives 51.
    intersDue_ = clock_ + (delay > 0.0 ? delay : 0.0);
}

void PluginManager::ShowLevelFailedInterstitialAd() {
    // Counted even when ScheduleInters then declines to set a due time.
    ++LevelFailCount;
    SetReachedPage("LF_page");
    ScheduleInters(remoteNumber ? remoteNumber("AdsDelay_LevelFailedDelay", kLevelFailedDelay) : kLevelFailedDelay);
}

void PluginManager::ShowLevelCompletedInterstitialAd() {
    ScheduleInters(remoteNumber ? remoteNumber("AdsDelay_LevelCompletedDelay", kLevelCompletedDelay)
                                : kLevelCompletedDelay);
}

void PluginManager::ShowPauseToHomeInterstitalAd() {
    SetReachedPage("Pause_To_Home");
    // Zero delay still waits for the next Tick; nothing is shown inside this call.
    ScheduleInters(0.0);
}

void PluginManager::Tick(double realSeconds) {
    clock_ += realSeconds;
    // A negative due time means that nothing is scheduled.
    if (intersDue_ < 0.0 || clock_ < intersDue_) return;
    // Cleared before the checks below, so an interstitial refused by the gap or by a run is
    // dropped, not retried on the next tick.
    intersDue_ = -1.0;
    const double gap = remoteNumber ? remoteNumber("AdToAdDelay", kAdToAdDelay) : kAdToAdDelay;
    // With the last one at 100 and a gap of 30, one due at 120 is dropped and one at 130 passes.
    // The start value of lastShown lets the first one through.
    if (clock_ - lastShown < gap) return;                       // paced
    if (Modules::statusGame == StatusGame::play) return;        // never during a run
    if (auto* sdk = SDKManager::Instance()) {
        // Stamped on the request, whatever ShowInters achieves, so a failed attempt also holds
        // back the next one for the gap.
        lastShown = clock_;
        sdk->ShowInters();
    }
}

// ---- store prices, sharing, rating

void PluginManager::SetProductText(int index, zs::UiText* text, ProductTextKind /*kind*/) {
    if (!text || !catalogue_) return;
    // Without a Purchases object the price is still shown; "Unavailable" needs a store that says
    // it is off.
    if (auto* store = Purchases::Instance(); store && !store->storeAvailable) {
        text->text = "Unavailable"; // buying is off: the control says so
        return;
    }
    // An index missing from the catalogue leaves the text as it was.
    if (const auto* row = catalogue_->Find(index)) text->text = row->priceLabel;
}

void PluginManager::NativeShare(ShareTarget /*target*/) {
    AlertRequest a;
    a.title = "Share";
    a.text = "Tell your friends about Zanthor Squad Run?";
    a.onYes = [] { ZS_LOG_INFO("share: no share sheet on this platform"); };
    ShowAlert(std::move(a));
}

void PluginManager::RateUS() {
    const std::string link = "market://details?id=" + GameSettings::Get().packageId;
    if (auto& open = Services::Get().platform.openUrl) open(link);
    else ZS_LOG_INFO("rate: %s (no browser)", link.c_str());
}

// ---- the rate, share and update prompts

namespace {
// The configured messages write their line breaks as "&#10;".
std::string WithLineBreaks(std::string s) {
    // Each pass swaps five characters for one, so the loop ends: "a&#10;b" becomes a, line break,
    // b.
    for (size_t at; (at = s.find("&#10;")) != std::string::npos;) s.replace(at, 5, "\n");
    return s;
}
// An empty list matches no level, which turns that prompt off for the numbered overloads.
bool Listed(const std::vector<int>& levels, int n) {
    for (int l : levels)
        if (l == n) return true;
    return false;
}
} // namespace

bool PluginManager::ShowRatePopUp() {
    // Asks just whether a configuration record exists; rateEnabled, the level list and isRated are
    // checked by the overload that takes a level.
    if (!promptSettings || !promptSettings()) return false;
    AlertRequest a;
    a.title = "Zanthor Squad Run";
    a.text = "Please Rate this game";
    a.yes = "Rate US";
    a.no = "Cancel";
    a.onYes = [this] {
        GameDataHandler& data = GameDataHandler::Instance();
        // Marked and saved before the store page opens, so the level prompt stays away even if the
        // page fails to open.
        data.GameData.isRated = true;
        data.Save();
        RateUS();
    };
    ShowAlert(std::move(a));
    return true;
}

bool PluginManager::ShowSharePopUp() {
    const std::optional<PromptSettings> s = promptSettings ? promptSettings() : std::nullopt;
    if (!s) return false;
    AlertRequest a;
    a.title = "Zanthor Squad Run";
    a.text = WithLineBreaks(s->shareMessage);
    a.yes = "Share";
    a.no = "Cancel";
    // Yes leads to a second alert, the one NativeShare puts up.
    a.onYes = [this] { NativeShare(ShareTarget::COMMON); };
    ShowAlert(std::move(a));
    return true;
}

bool PluginManager::ShowRatePopUp(int levelNumber) {
    const std::optional<PromptSettings> s = promptSettings ? promptSettings() : std::nullopt;
    if (!s || !s->rateEnabled || GameDataHandler::Instance().GameData.isRated || !Listed(s->rateLevels, levelNumber))
        return false;
    return ShowRatePopUp();
}

bool PluginManager::ShowSharePopUp(int levelNumber) {
    const std::optional<PromptSettings> s = promptSettings ? promptSettings() : std::nullopt;
    if (!s || !Listed(s->shareLevels, levelNumber)) return false;
    return ShowSharePopUp();
}

bool PluginManager::NewerVersion(const std::string& latest, const std::string& current) {
    auto parts = [](const std::string& v, std::vector<long>& out) {
        // Refusing empty text is what makes an empty latestVersion mean no update.
        if (v.empty() || v.size() > 32) return false;
        size_t i = 0;
        while (i < v.size()) {
            size_t j = i;
            while (j < v.size() && v[j] >= '0' && v[j] <= '9') ++j;
            // Rejects a part without digits, and one over six digits, which keeps std::stol far
            // from overflow and its exception.
            if (j == i || j - i > 6) return false;
            out.push_back(std::stol(v.substr(i, j - i)));
            if (j == v.size()) break;
            // Rejects a foreign character or a trailing dot, such as "1.2b" or "1.2.".
            if (v[j] != '.' || j + 1 == v.size()) return false;
            i = j + 1;
        }
        return true;
    };
    std::vector<long> a, b;
    if (!parts(latest, a) || !parts(current, b)) return false;
    // Pads the shorter version with zeros, so "1.2" equals "1.2.0"; unpadded, the longer vector
    // would compare as greater. "1.2.1" against "1.2" compares 1,2,1 with 1,2,0 and is newer.
    a.resize(std::max(a.size(), b.size()), 0);
    b.resize(a.size(), 0);
    return a > b;
}

bool PluginManager::ShowUpdatePopUp(const std::string& currentVersion) {
    const std::optional<PromptSettings> s = promptSettings ? promptSettings() : std::nullopt;
    if (!s || updateNoticeCancelled || !NewerVersion(s->latestVersion, currentVersion)) return false;
    AlertRequest a;
    a.title = "Zanthor Squad Run";
    a.text = "A new version (" + s->latestVersion + ") is out. Update now?";
    a.yes = "Update";
    a.no = "Later";
    a.onYes = [this] { RateUS(); }; // the game's own store page
    // Runs at once when there is no dialog, since ShowAlert then answers No, and the notice is not
    // offered again.
    a.onNo = [this] { updateNoticeCancelled = true; };
    ShowAlert(std::move(a));
    return true;
}

// ---- toasts and alerts

std::string PluginManager::ToastWording(const std::string& msg, const Localizer& localize) {
    std::string out;
    ToastWording(msg, localize, out);
    return out;
}

void PluginManager::ToastWording(const std::string& msg, const Localizer& localize, std::string& out) {
    if (&msg == &out) { // written over while read: word a copy
        const std::string copy = msg;
        return ToastWording(copy, localize, out);
    }
    static const std::string kGold = "Gold Added Successfully", kDiamond = "Diamond Added Successfully";
    auto put = [&](const std::string& s) {
        if (localize) localize(s, out);
        else out.append(s);
    };
    // "200 Coins Added Successfully !" gives "200 " here, then the gold wording; the rest of the
    // message is dropped.
    auto firstWord = [&] { out.assign(msg, 0, msg.find(' ')).append(" "); };
    // Callers write the coin toast both ways; both take the localized gold wording.
    if (Contains(msg, "Coins added Sucessfully") || Contains(msg, "Coins Added Successfully")) {
        firstWord();
        return put(kGold);
    }
    if (Contains(msg, "Diamond Added Successfully")) {
        firstWord();
        return put(kDiamond);
    }
    // The localizer appends, so without this the previous toast would stay in front of the new
    // one.
    out.clear();
    put(msg);
}

DateTime PluginManager::CurrentDateTime() const {
    const DateTime local = zs::datetime::NowLocal();
    // The offset is in seconds and may be negative: 90 turns 12:00:00 into 12:01:30.
    return networkClockOffset ? zs::datetime::AddSeconds(local, *networkClockOffset) : local;
}
DateTime PluginManager::Now() {
    const PluginManager* p = Instance();
    return p ? p->CurrentDateTime() : zs::datetime::NowLocal();
}

void PluginManager::ShowToast(const std::string& text) {
    std::string& shown = toastShown_;
    ToastWording(text, localize, shown);
    if (auto* t = ToastMgr::Instance())
        t->Show(shown);
    else
        ZS_LOG_INFO("toast: %s", shown.c_str());
}

void PluginManager::ShowAlert(AlertRequest request) {
    if (alertView) return alertView(std::move(request));
    ZS_LOG_INFO("alert: %s: %s (no dialog: No)", request.title.c_str(), request.text.c_str());
    // Checked because several prompts set no onNo, and calling an empty std::function throws.
    if (request.onNo) request.onNo();
}

void PluginManager::ShowExitPrompt(std::function<void()> quit) {
    AlertRequest a;
    a.title = "Quit";
    a.text = "Quit Zanthor Squad Run?";
    // Without a dialog the answer is No, so quit does not run.
    a.onYes = std::move(quit);
    ShowAlert(std::move(a));
}

GooglePlayGamesHandler* GooglePlayGamesHandler::Instance() { return g_games; }
void GooglePlayGamesHandler::SetInstance(GooglePlayGamesHandler* handler) { g_games = handler; }
