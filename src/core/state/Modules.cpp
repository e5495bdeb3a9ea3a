/*
 * Implements the helpers that work on the shared static fields of Modules. Listeners subscribe for
 * a token, and DataUpdater calls them when it is raised. The saved properties go straight to the
 * engine's store on each call and keep no copy here. ApplySettings builds the server links from
 * the settings. ResetToDefaults copies back a snapshot of the fields taken during static
 * initialisation and then has ApplySettings rebuild the links.
 */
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
// Starts at 1 because holders use 0 for "not subscribed". ResetToDefaults leaves it alone, so a
// token from before a reset does not match a later subscriber.
int g_nextSubscriber = 1;
}

int Modules::SubscribeDataUpdater(std::function<void()> fn) {
    const int token = g_nextSubscriber++;
    DataUpdaterEvent.emplace_back(token, std::move(fn));
    return token;
}

// A token that is no longer in the list removes nothing.
void Modules::UnsubscribeDataUpdater(int token) {
    DataUpdaterEvent.erase(std::remove_if(DataUpdaterEvent.begin(), DataUpdaterEvent.end(),
                                          [token](const Subscriber& s) { return s.first == token; }),
                           DataUpdaterEvent.end());
}

void Modules::DataUpdater() {
    // Subscribers present when the notification starts, in order; one that an earlier one
    // unsubscribed (a panel hidden by a listener) is skipped, and one added now waits.
    std::vector<int> tokens;
    // Tokens are collected instead of iterators, because a listener may change the vector and
    // invalidate them. If 1, 2 and 3 are listed and 1 unsubscribes 2, the search for 2 fails and 3
    // is still called.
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
        // A coin sound less than 0.1 s after the last one played is dropped and does not raise the
        // pitch.
        if (now - oldTimePlayCoin < 0.1f) return;
        // The first coin, or one after a pause of 0.5 s, starts at pitch 0.75. Each quicker one
        // adds 0.04: 0.79, 0.83, 0.87, 0.91, then 0.95, where it stays.
        if (oldTime == 0.0f || now - oldTime >= 0.5f) {
            oldTime = now;
            pitchCoin = minPitchCoin;
        } else {
            oldTime = now;
            pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
        }
    }
    if (audioSource.empty()) return;
    // Used when no player is idle: the first one is then given the new clip in place of its own.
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
        // A player last used for a coin still has the raised pitch, so it is set back.
        player->pitch = 1.0f;
    }
    player->loop = false;
    player->Play();
}

void Modules::PlayAudioClipLoop(const zs::AudioClip* clip, zs::GameObject* obj) {
    if (!obj) return;
    // The object's own player is reused, so a second loop replaces the first instead of sounding
    // on top of it.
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
    // An unknown layer name leaves the object and its children unchanged.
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
    // A partial step counts as a whole one: 1 s at a step of 0.03 s is 33.3 steps and gives 34.
    const float frames = static_cast<float>(seconds) / step;
    return static_cast<int>(std::ceil(frames));
}

int Modules::IntParseFast(const std::string& s) {
    // Digit strings the game writes parse as before; a long or foreign text stops at the
    // first character that is not a digit, or where the next digit would overflow.
    int value = 0;
    // Empty text gives 0, "12a" gives 12, and "-5" gives 0 because the sign already ends the loop.
    for (char c : s) {
        if (c < '0' || c > '9') break;
        const int d = c - '0';
        // Checked before multiplying, since signed overflow is undefined. After 214748364 a 7
        // still fits and gives exactly INT_MAX, while an 8 is caught here.
        if (value > (INT_MAX - d) / 10) return INT_MAX; // too large: the largest, not a tenth of it
        value = value * 10 + d;
    }
    return value;
}

int Modules::RoundScore(double score) {
    // NaN compares false with both limits, so it has to be caught before them. Past the limits the
    // rounded value fits an int; halves round away from zero, 2.5 to 3.
    if (std::isnan(score)) return 0;
    if (score >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (score <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::llround(score));
}

int Modules::IntChallengeBonus(const std::string& word) {
    std::string w = word;
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF.
    std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (w == "coins") return 0;
    if (w == "keys") return 1;
    if (w == "hoverboards") return 2;
    if (w == "wings") return 3;
    if (w == "scorebooster") return 4;
    // An unknown word gives the same index as "coins".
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
    // The counter cycles through timeShowInterstitial values: with 3 it goes 0, 1, 2 and back to
    // 0.
    if (runTimeShowInterstitial >= timeShowInterstitial - 1) runTimeShowInterstitial = 0;
    else runTimeShowInterstitial += 1;
}

float Modules::EffectStrength() {
    if (reducedEffect >= 2) return 0.0f;
    return reducedEffect == 1 ? 0.4f : 1.0f;
}

float Modules::TextScale() {
    if (textSize == 125) return 1.25f;
    if (textSize == 150) return 1.5f;
    return 1.0f;
}

void Modules::ApplySettings() {
    // The parts are joined as they are, so each base address must bring its own closing slash. The
    // links are copies; a later change of the settings reaches them only through another call.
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

// An absent key reads as 0 or as empty text. The setters below do not flush the store themselves.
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
// Kept as the text "true" by default, so a fresh store reports the first spin as still to come.
std::string Modules::FirstSpin() { return Store().GetString("FirstSpin", "true"); }
void Modules::SetFirstSpin(const std::string& v) { Store().SetString("FirstSpin", v); }
std::string Modules::IsSpinAvailable() { return Store().GetString("IsSpinAvailable", "true"); }
void Modules::SetIsSpinAvailable(const std::string& v) { Store().SetString("IsSpinAvailable", v); }

// ---------------------------------------------------------------- defaults
// Every field once, from the list that declares them; the values are copied before any
// code runs (this file's statics are initialised after the inline fields of the header it
// includes).
namespace {
struct ModulesDefaults {
// The field list is included three times with different meanings of ZS_FIELD: members here, copies
// in CaptureDefaults and in ResetToDefaults. A new row is thus covered in all three. Top-level
// const is stripped so the members can be assigned.
#define ZS_FIELD(type, name, ...) std::remove_cv_t<decltype(Modules::name)> name;
#include "core/state/ModulesFields.inc"
#undef ZS_FIELD
    // The subscriber list is declared in Modules itself and not in the field list, so it is
    // carried by hand in the same three places.
    decltype(Modules::DataUpdaterEvent) DataUpdaterEvent;
};

ModulesDefaults CaptureDefaults() {
    ModulesDefaults d;
#define ZS_FIELD(type, name, ...) d.name = Modules::name;
#include "core/state/ModulesFields.inc"
#undef ZS_FIELD
    d.DataUpdaterEvent = Modules::DataUpdaterEvent;
    return d;
}

const ModulesDefaults g_defaults = CaptureDefaults();
} // namespace

void Modules::ResetToDefaults() {
#define ZS_FIELD(type, name, ...) Modules::name = g_defaults.name;
#include "core/state/ModulesFields.inc"
#undef ZS_FIELD
    // Drops the current subscribers; a token still held afterwards finds nothing to remove.
    DataUpdaterEvent = g_defaults.DataUpdaterEvent;
    // Must come last, because the copying above has just put the links back to their initial
    // values.
    ApplySettings();
}
