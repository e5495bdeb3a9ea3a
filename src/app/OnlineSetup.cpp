/*
 * Builds the online components on one engine object, then hands the game's pages callbacks that
 * reach them. StartOnline comes first, since it fills the OnlineParts that ConnectOnline reads.
 * Most callbacks look up the configuration holder when they are called, not when they are
 * installed, so they see the record as it stands then and have an answer for when there is no
 * holder.
 */
#include "app/OnlineSetup.h"

#include "core/pages/GetCountryPlayer.h"
#include "core/state/Services.h"
#include "core/state/Settings.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "localization/SystemLanguage.h"
#include "online/AvatarCache.h"
#include "online/NetworkTime.h"
#include "online/ServerData.h"
#include "online/WebClient.h"
#include "platform/PluginManager.h"

bool StartOnline(zs::Engine& engine, const AppOptions& o, OnlineParts& out, std::string& error) {
    // A bot run without a server gives false here; naming a server makes it networked, and the
    // offline option overrides both.
    const bool unattended = o.autoplay || !o.replay.empty() || o.headless;
    out.networked = !o.offline && (!o.server.empty() || !unattended);
    if (out.networked) engine.SetWeb(std::make_unique<zs::online::CurlWebClient>());
    else engine.SetWeb(nullptr); // the null client

    const GameSettings& s = GameSettings::Get();
    zs::GameObject* root = engine.CreateObject("Online");
    out.avatars = root->AddComponent<zs::online::AvatarCache>();
    out.exitPicture = root->AddComponent<zs::online::AvatarCache>();
    out.exitPicture->cropSide = 0;
    out.exitPicture->prefix = "exit";
    out.serverData = root->AddComponent<zs::online::ServerDataHandler>();
    const std::string content = s.ResolvedContentDir();
    // The two remote addresses stay empty unless the run is networked and a configuration address
    // is set, so a run without the network names only local folders as sources.
    zs::online::ServerDataSources sources{content + "/online", s.ResolvedDataDir(), "", ""};
    if (out.networked && !s.remoteConfigUrl.empty()) {
        sources.commonUrl = s.remoteConfigUrl + "/CommonData";
        sources.baseUrl = s.remoteConfigUrl + "/BaseData";
    }
    // The only failure that stops the set-up. By now the caches and the holder are already in
    // `out`, while the time and country pointers are still null.
    if (!out.serverData->Load(sources, error)) return false;
    if (!s.promoCode.empty()) out.serverData->BaseData.Promo.PromoCode = s.promoCode;
    out.serverData->Refresh(engine.web());
    out.serverData->LoadServerData([](zs::online::ServerDataHandler& h) {
        ZS_LOG_INFO("config: ready (ad-to-ad delay %.0f s)", h.BaseData.AdsDelay.AdToAdDelay);
    });

    out.time = root->AddComponent<zs::online::NetworkTimeUtility>();
    out.time->url = zs::online::NetworkTimeUrl(s.worldTimeUrl);
    // The engine's clock, not the system's, gives the local time, so game time played ahead counts
    // too. The pointer is kept by the callbacks below, so the clock must outlive them.
    zs::IClock* clock = &engine.clock();
    out.time->localNow = [clock] { return static_cast<std::time_t>(clock->UnixTime()); };
    // The callback keeps a reference to `out`, so the caller's OnlineParts must stay in place
    // until the answer comes. The offset is network minus local: an answer of 1000 against a clock
    // at 940 stores 60. An answer from the local clock leaves the offset alone.
    if (out.networked)
        out.time->GetNetworkTime([&out, clock](std::time_t t, bool fromNetwork) {
            out.timeAnswered = fromNetwork;
            ZS_LOG_INFO("time: %lld from the %s", static_cast<long long>(t),
                        fromNetwork ? "world-time service" : "local clock");
            // The rewards' dates follow the corrected clock from here on.
            if (auto* plugin = PluginManager::Instance(); plugin && fromNetwork)
                plugin->networkClockOffset = static_cast<int64_t>(t) - clock->UnixTime();
        });

    // Only prepared here; the lookup itself is started at the end of ConnectOnline.
    out.country = root->AddComponent<GetCountryPlayer>();
    out.country->systemLanguage = Localization::SystemLanguageName();
    out.country->geocodeUrl = s.geocodeUrl;
    out.country->latitude = s.latitude;
    out.country->longitude = s.longitude;
    return true;
}

// The callbacks copy the pointers they need out of `parts`, so the struct may go away afterwards,
// but the components must not.
void ConnectOnline(const OnlineParts& parts) {
    Services& s = Services::Get();
    zs::online::AvatarCache* avatars = parts.avatars;
    // Without a cache the request is dropped and `done` is never called, so a caller must not wait
    // on it.
    s.online.loadAvatar = [avatars](const std::string& url, std::function<void(const std::string&)> done) {
        if (avatars) avatars->Load(url, std::move(done));
    };
    // Takes the loader as set just above, so this line has to stay after it.
    s.track.loadImage = s.online.loadAvatar;
    // The results page's pop-up coins come from the configuration record.
    s.runEnd.ratePopupCoins = [] {
        auto* h = zs::online::ServerDataHandler::Instance;
        return h ? h->BaseData.RatePopUp.Coins : 0;
    };
    s.runEnd.sharePopupCoins = [] {
        auto* h = zs::online::ServerDataHandler::Instance;
        return h ? h->BaseData.SharePopUp.Coins : 0;
    };
    // The ad pacing reads its delays from the configuration record.
    if (PluginManager* plugin = PluginManager::Instance())
        plugin->remoteNumber = [](std::string_view key, double fallback) -> double {
            // Both a missing holder and a key not listed here give the caller's own fallback, so a
            // new delay needs its own line below.
            auto* h = zs::online::ServerDataHandler::Instance;
            if (!h) return fallback;
            const zs::online::AdsDelayRecord& d = h->BaseData.AdsDelay;
            if (key == "AdToAdDelay") return d.AdToAdDelay;
            if (key == "AdsDelay_LevelFailedDelay") return d.LevelFailedDelay;
            if (key == "AdsDelay_LevelCompletedDelay") return d.LevelCompletedDelay;
            return fallback;
        };
    // The promoted game's picture for the exit page (loadExitGameTexture): the configured
    // one, else our own from the game's server; without either the page draws its own.
    if (PluginManager* plugin = PluginManager::Instance(); plugin && parts.exitPicture) {
        // Unlike the callbacks above, the link is read once, now; the picture's path reaches the
        // plugin when the load reports back, so the plugin must still exist then.
        auto* h = zs::online::ServerDataHandler::Instance;
        std::string link = h ? h->BaseData.ExitGame.gameLink : std::string();
        if (link.empty()) link = GameSettings::Get().ExitPictureUrl();
        parts.exitPicture->Load(link, [plugin](const std::string& picture) { plugin->gameExitTexture = picture; });
    }
    // The country lookup runs when the game scene starts.
    if (parts.country) parts.country->CallStart();
}

void ConnectPrompts(PluginManager& plugin) {
    // The rate, share and update prompts read the configuration record.
    plugin.promptSettings = []() -> std::optional<PluginManager::PromptSettings> {
        auto* h = zs::online::ServerDataHandler::Instance;
        // No value tells the caller that there is no configuration, as distinct from prompts that
        // are switched off.
        if (!h) return std::nullopt;
        PluginManager::PromptSettings s;
        s.rateEnabled = h->BaseData.RatePopUp.isEnabled;
        s.rateLevels = h->BaseData.RatePopUp.levelNumbers;
        s.shareLevels = h->BaseData.SharePopUp.levelNumbers;
        s.shareMessage = h->BaseData.SharePopUp.message;
        s.latestVersion = h->BaseData.version.x86; // the desktop's build
        return s;
    };
}
