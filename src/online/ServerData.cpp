/*
 * Holds the game's two configuration records and fills them in layers: the authored files, then
 * the cached copy of an earlier refresh, then a fresh reply from the web. All three pass through
 * the same field-by-field reader, where a refused or absent field leaves the value of the layer
 * below in place. Authored files are held to a stricter rule, as one refused field there makes the
 * load fail. A refresh works on the live records and uses the addresses and cache directory that
 * Load stored, so Load comes first. Replies that were taken are written back to the cache for the
 * next start.
 */
#include "online/ServerData.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Web.h"
#include "online/WebClient.h"
#include "util/DataReader.h"

namespace zs::online {
using Json = nlohmann::ordered_json;

// Follows the holder that woke last; null before the first one and after that one is destroyed.
ServerDataHandler* ServerDataHandler::Instance = nullptr;

namespace {
// Limits of a configuration value: what a record may ask of the game.
constexpr size_t kMaxList = 32;      // entries of any list
constexpr int kMaxNetwork = 9;       // ad networks are numbered 0…9
constexpr float kMaxDelay = 3600.0f; // an hour between ads is already "never"
constexpr int kMaxCoins = 100000;    // a pop-up or promo grant
constexpr size_t kMaxText = 1024;    // messages and texts

// Empty is allowed so that a record can switch a link off.
bool IsLinkOrEmpty(const std::string& s) { return s.empty() || IsWebAddress(s); }

// Every record lists its fields once, through a visitor; the writer and the checked reader
// below are the two visitors. Field names are the JSON member names, in order.
template <class V>
void Visit(V& v, QuillMarkAdRecord& r) {
    // One line in a Visit is all a field needs to be loaded, checked, cached and logged. The
    // reader looks up only the names listed here; other members of a file are passed over without
    // a rejection.
    v.Link("Landscape_Link", r.Landscape_Link);
    v.Link("Portrait_Link", r.Portrait_Link);
    v.Text("PackageName", r.PackageName);
}
template <class V>
void Visit(V& v, MenuAdRecord& r) {
    v.TextList("excludeMenuAds", r.excludeMenuAds);
    v.Record("QuillMarkAd", r.QuillMarkAd);
}
template <class V>
void Visit(V& v, DiscountRecord& r) {
    v.Bool("isAvailable", r.isAvailable);
    v.Text("DisCountText", r.DisCountText);
}
template <class V>
void Visit(V& v, ExitPageRecord& r) {
    v.Link("Landscape_Link", r.Landscape_Link);
    v.Link("Portrait_Link", r.Portrait_Link);
}
template <class V>
void Visit(V& v, MiniMoreGamesRecord& r) {
    v.Bool("isEnabled", r.isEnabled);
    v.Link("folderLocation", r.folderLocation);
    v.TextList("miniGamesPkg", r.miniGamesPkg);
    v.Int("version", r.version, 0, std::numeric_limits<int>::max());
}
template <class V>
void Visit(V& v, CommonDataRecord& r) {
    v.Record("MenuAd", r.MenuAd);
    v.Record("Discount", r.Discount);
    v.Record("ExitPage", r.ExitPage);
    v.Text("MoreGames", r.MoreGames);
    v.Record("MiniMoreGames", r.MiniMoreGames);
}
template <class V>
void Visit(V& v, PromoRecord& r) {
    v.Bool("isEnabled", r.isEnabled);
    v.Int("PromoCoins", r.PromoCoins, 0, kMaxCoins);
    // Secret rather than Text, so that the writer can mask it in logs.
    v.Secret("PromoCode", r.PromoCode);
}
template <class V>
void Visit(V& v, ShareRecord& r) {
    v.Link("FacebookShare", r.FacebookShare);
    v.Link("WhatsAppShare", r.WhatsAppShare);
    v.Link("TwitterShare", r.TwitterShare);
}
template <class V>
void Visit(V& v, RatePopUpRecord& r) {
    v.Bool("isEnabled", r.isEnabled);
    v.IntList("levelNumbers", r.levelNumbers, 0, 100000);
    v.Text("message", r.message);
    v.Int("Coins", r.Coins, 0, kMaxCoins);
    v.Bool("isNotNowButton", r.isNotNowButton);
}
template <class V>
void Visit(V& v, SharePopUpRecord& r) {
    v.IntList("levelNumbers", r.levelNumbers, 0, 100000);
    v.Text("message", r.message);
    v.Int("Coins", r.Coins, 0, kMaxCoins);
}
template <class V>
void Visit(V& v, AdsDelayRecord& r) {
    v.Float("AdToAdDelay", r.AdToAdDelay, 0, kMaxDelay);
    v.Float("LevelCompletedDelay", r.LevelCompletedDelay, 0, kMaxDelay);
    v.Float("LevelFailedDelay", r.LevelFailedDelay, 0, kMaxDelay);
}
template <class V>
void Visit(V& v, VersionRecord& r) {
    v.Text("armv7", r.armv7);
    v.Text("x86", r.x86);
}
template <class V>
void Visit(V& v, ExitGameRecord& r) {
    v.Link("gameLink", r.gameLink);
    v.Text("gamePackage", r.gamePackage);
}
template <class V>
void Visit(V& v, OfferSwitch& r) {
    v.Bool("isAvailable", r.isAvailable);
    v.Text("offerText", r.offerText);
}
template <class V>
void Visit(V& v, GameIAPPopupsRecord& r) {
    v.Record("unlockAllUnicorns", r.unlockAllUnicorns);
    v.Record("heartCrownGold", r.heartCrownGold);
    v.Record("campanianMagicGold", r.campanianMagicGold);
    v.Record("heart", r.heart);
    v.Record("crown", r.crown);
    v.Record("campanian", r.campanian);
    v.Record("magicStick", r.magicStick);
    v.Record("keysOfferPack", r.keysOfferPack);
    v.Record("unicornOfferPack", r.unicornOfferPack);
}
template <class V>
void Visit(V& v, BaseDataRecord& r) {
    // The two enumerators serve as the lowest and highest accepted number, so a showing type
    // outside that span would be refused.
    v.Int("InterstitialAdsShowingType", r.InterstitialAdsShowingType, NORMAL, BACKUP_ROTATIONAL);
    v.Int("RewardedAdsShowingType", r.RewardedAdsShowingType, NORMAL, BACKUP_ROTATIONAL);
    v.Int("BackupRotationalInterstitialAdsCount", r.BackupRotationalInterstitialAdsCount, 0, 1000);
    v.Int("BackupRotationalRewardedAdsCount", r.BackupRotationalRewardedAdsCount, 0, 1000);
    // Each list stands alone: a network number above kMaxNetwork refuses the list it is in, and
    // the other three are still taken.
    v.IntList("MenuAds", r.MenuAds, 0, kMaxNetwork);
    v.IntList("VideoAds", r.VideoAds, 0, kMaxNetwork);
    v.IntList("RewardVideoAds", r.RewardVideoAds, 0, kMaxNetwork);
    v.IntList("InterstitialAds", r.InterstitialAds, 0, kMaxNetwork);
    v.Record("Promo", r.Promo);
    v.Record("Share", r.Share);
    v.Record("RatePopUp", r.RatePopUp);
    v.Record("SharePopUp", r.SharePopUp);
    v.Record("AdsDelay", r.AdsDelay);
    v.Bool("isBannerAdAvailable", r.isBannerAdAvailable);
    v.Bool("isMiniBannerAdAvailable", r.isMiniBannerAdAvailable);
    v.Record("version", r.version);
    v.Bool("IncludeNonConsumableInSubscription", r.IncludeNonConsumableInSubscription);
    v.Bool("isalterAds", r.isalterAds);
    v.Record("ExitGame", r.ExitGame);
    v.Int("exitPageAdType", r.exitPageAdType, 0, 100);
    v.Record("gameIAPPopups", r.gameIAPPopups);
    v.Link("couponCodeL", r.couponCodeL);
    v.Bool("isAdaptiveBannerAdAvailable", r.isAdaptiveBannerAdAvailable);
}

// Builds one JSON object from a record. It checks nothing: the range arguments are there only
// because Visit makes the same calls on the Reader.
struct Writer {
    Json out = Json::object();
    bool mask = false;
    void Bool(const char* n, bool& b) { out[n] = b; }
    void Int(const char* n, int& i, int, int) { out[n] = i; }
    void Float(const char* n, float& f, float, float) { out[n] = f; }
    void Text(const char* n, std::string& s) { out[n] = s; }
    void Link(const char* n, std::string& s) { out[n] = s; }
    // An empty secret stays empty, so a masked log still shows whether one is set.
    void Secret(const char* n, std::string& s) { out[n] = mask && !s.empty() ? std::string("***") : s; }
    void TextList(const char* n, std::vector<std::string>& l) { out[n] = l; }
    void IntList(const char* n, std::vector<int>& l, int, int) { out[n] = l; }
    template <class R>
    void Record(const char* n, R& r) {
        Writer w;
        // The nested writer starts unmasked; without this line the PromoCode inside Promo would be
        // written in clear.
        w.mask = mask;
        Visit(w, r);
        out[n] = std::move(w.out);
    }
};

// Takes each present field that passes its check; notes the others by their path.
struct Reader {
    // The JSON object and the rejection list are borrowed and must outlive the reader. Nested
    // readers add to the same list.
    const Json& in;
    // Empty at the top and "RatePopUp." inside that record, so a rejection reads "RatePopUp.Coins:
    // out of range".
    std::string path;
    std::vector<std::string>& rejected;

    // Null means the member is absent, which the callers treat as "keep the value" and do not
    // report. A member that is present as JSON null is found here and then refused for its type.
    const Json* Member(const char* n) {
        auto it = in.find(n);
        return it == in.end() ? nullptr : &*it;
    }
    // LineOf and LoadAuthored split this text at the first colon and skip the space after it, so
    // the "name: reason" form must stay.
    void Reject(const char* n, const char* why) { rejected.push_back(path + n + ": " + why); }

    void Bool(const char* n, bool& b) {
        const Json* j = Member(n);
        if (!j) return;
        if (!j->is_boolean()) return Reject(n, "not true or false");
        b = j->get<bool>();
    }
    // Some JSON writers turn 5 into 5.0, so a float without a fraction counts as whole: 5.0 gives
    // 5, 5.5 is refused. The 1e15 bound keeps the value exact in a double and the cast within long
    // long.
    static bool WholeNumber(const Json& j, long long& v) {
        if (j.is_number_integer()) return v = j.get<long long>(), true;
        if (j.is_number_float()) {
            const double d = j.get<double>();
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
                return v = static_cast<long long>(d), true;
        }
        return false;
    }
    void Int(const char* n, int& i, int lo, int hi) {
        const Json* j = Member(n);
        if (!j) return;
        long long v = 0;
        if (!WholeNumber(*j, v)) return Reject(n, "not a whole number");
        // Compared as long long before the narrowing: 4294967296 is out of range here, while a
        // cast to a 32-bit int first would have made it 0.
        if (v < lo || v > hi) return Reject(n, "out of range");
        i = static_cast<int>(v);
    }
    void Float(const char* n, float& f, float lo, float hi) {
        const Json* j = Member(n);
        if (!j) return;
        if (!j->is_number()) return Reject(n, "not a number");
        const double d = j->get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) return Reject(n, "out of range");
        f = static_cast<float>(d);
    }
    // `out` may already hold the text when the length test fails. The callers therefore read into
    // a local and move it into the record only on true.
    bool TextValue(const char* n, const Json& j, std::string& out) {
        if (!j.is_string()) return Reject(n, "not a text"), false;
        out = j.get<std::string>();
        if (out.size() > kMaxText) return Reject(n, "too long"), false;
        return true;
    }
    void Text(const char* n, std::string& s) {
        const Json* j = Member(n);
        std::string v;
        if (j && TextValue(n, *j, v)) s = std::move(v);
    }
    // Read like any text. A rejection names the field and the reason but not the value, so the
    // secret does not reach the log that way.
    void Secret(const char* n, std::string& s) { Text(n, s); }
    void Link(const char* n, std::string& s) {
        const Json* j = Member(n);
        std::string v;
        if (!j || !TextValue(n, *j, v)) return;
        if (!IsLinkOrEmpty(v)) return Reject(n, "not an http(s) address");
        s = std::move(v);
    }
    // A list of at most kMaxList entries, taken whole or not at all; `entry` takes one
    // entry (false: the list is refused with `badEntry`).
    template <class T, class Entry>
    void List(const char* n, std::vector<T>& l, const char* notList, const char* badEntry, Entry entry) {
        const Json* j = Member(n);
        if (!j) return;
        if (!j->is_array() || j->size() > kMaxList) return Reject(n, notList);
        // Entries gather here so that a refusal halfway leaves the old list untouched: MenuAds [1,
        // 12, 3] fails at 12 and the previous networks stay. An empty array is valid and clears
        // the list.
        std::vector<T> v;
        for (const Json& e : *j) {
            T x{};
            if (!entry(e, x)) return Reject(n, badEntry);
            v.push_back(std::move(x));
        }
        l = std::move(v);
    }
    void TextList(const char* n, std::vector<std::string>& l) {
        // The 32 in this message and in the one for numbers is kMaxList written out; change them
        // together.
        List(n, l, "not a list of at most 32 texts", "an entry is no text", [](const Json& e, std::string& x) {
            if (!e.is_string() || e.get_ref<const std::string&>().size() > kMaxText) return false;
            x = e.get<std::string>();
            return true;
        });
    }
    void IntList(const char* n, std::vector<int>& l, int lo, int hi) {
        List(n, l, "not a list of at most 32 numbers", "an entry is out of range", [lo, hi](const Json& e, int& x) {
            long long w = 0;
            if (!WholeNumber(e, w) || w < lo || w > hi) return false;
            x = static_cast<int>(w);
            return true;
        });
    }
    template <class R>
    void Record(const char* n, R& r) {
        const Json* j = Member(n);
        if (!j) return;
        if (!j->is_object()) return Reject(n, "not a record");
        // Nested records are merged, not replaced: a reply with only {"Promo": {"PromoCoins": 50}}
        // leaves isEnabled and PromoCode as they were. A refused field inside does not refuse the
        // record around it.
        Reader sub{*j, path + n + ".", rejected};
        Visit(sub, r);
    }
};

template <class R>
bool Apply(const std::string& text, R& into, std::vector<std::string>& rejected, std::string& error) {
    // The size is tested before parsing, so an oversized text costs no parse.
    if (text.size() > kMaxConfigBytes) return error = "larger than 64 KiB", false;
    // With exceptions switched off, broken JSON comes back as a discarded value instead of a
    // throw.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return error = "not JSON", false;
    if (!j.is_object()) return error = "not a JSON object", false;
    // Fields go into a copy, and `into` changes in one step at the end. Refused fields do not make
    // the call fail: true can come with entries in `rejected`, and it is for the caller to decide
    // what they mean.
    R copy = into;
    Reader r{j, "", rejected};
    Visit(r, copy);
    into = std::move(copy);
    return true;
}

// False only when the file cannot be opened. An empty file gives an empty text, which Apply then
// refuses as not JSON.
bool ReadText(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

// A new file appears whole or not at all: written beside, flushed to disk, renamed over.
bool WriteAtomic(const std::string& path, const std::string& text) {
    // Beside the target, hence on the same file system, where rename replaces the old file in one
    // step.
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped. A zero
        // or negative result leaves `done` short, and the file then counts as failed.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // The flush comes before the rename; otherwise a power cut could leave the new name on a file
    // whose bytes never reached the disk.
    const bool ok = done == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    // On failure the old file at `path` is still whole and only the temporary one is removed.
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// Line of the first mention of a field ("RatePopUp.Coins: …" → "Coins") in an authored file.
int LineOf(const std::string& text, const std::string& rejection) {
    std::string field = rejection.substr(0, rejection.find(':'));
    if (const size_t dot = field.rfind('.'); dot != std::string::npos) field = field.substr(dot + 1);
    // The quotes are part of the search, so "Coins" does not stop at "PromoCoins".
    const size_t at = text.find("\"" + field + "\"");
    if (at == std::string::npos) return 1;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Every fault of an authored record ("file:line: field: reason"), all of them listed.
template <class R>
bool LoadAuthored(const std::string& path, R& into, zs::DataErrors& faults) {
    std::string text;
    if (!ReadText(path, text)) return faults.Add(path, 1, "file", "cannot be read"), false;
    std::vector<std::string> rejected;
    std::string why;
    if (!Apply(text, into, rejected, why)) return faults.Add(path, 1, "file", why), false;
    for (const std::string& r : rejected) {
        const size_t colon = r.find(':');
        // "Promo.PromoCoins: out of range" has its colon at 16: the field is the first 16
        // characters and the reason starts at 18.
        faults.Add(path, LineOf(text, r), r.substr(0, colon), r.substr(std::min(r.size(), colon + 2)));
    }
    // Accepted fields are already in `into` even when this is false. A field the file leaves out
    // is no fault and keeps the record's default.
    return rejected.empty();
}

template <class R>
void LoadCached(const std::string& path, R& into) {
    // Lays the cached values over the authored ones already in `into`. Unlike an authored file, a
    // missing or faulty cache is no error, since the values below it are complete enough to run
    // with.
    std::string text;
    if (!ReadText(path, text)) return; // no refresh kept yet
    std::vector<std::string> rejected;
    std::string why;
    if (!Apply(text, into, rejected, why)) ZS_LOG_WARN("config: %s ignored: %s", path.c_str(), why.c_str());
    for (const auto& r : rejected) ZS_LOG_WARN("config: %s: %s (authored value kept)", path.c_str(), r.c_str());
}
} // namespace

Json ToJson(const CommonDataRecord& r) {
    Writer w;
    // Visit takes a non-const record because the Reader writes through it; the Writer only reads,
    // so dropping const changes nothing. This record has no Secret field, so there is nothing to
    // mask.
    Visit(w, const_cast<CommonDataRecord&>(r));
    return std::move(w.out);
}
Json ToJson(const BaseDataRecord& r, bool maskSecrets) {
    Writer w;
    w.mask = maskSecrets;
    Visit(w, const_cast<BaseDataRecord&>(r));
    return std::move(w.out);
}

// The overloads give callers the two record types while the template, the reader and the visitors
// stay local here.
bool ApplyConfig(const std::string& text, CommonDataRecord& into, std::vector<std::string>& rejected,
                 std::string& error) {
    return Apply(text, into, rejected, error);
}
bool ApplyConfig(const std::string& text, BaseDataRecord& into, std::vector<std::string>& rejected,
                 std::string& error) {
    return Apply(text, into, rejected, error);
}

// ------------------------------------------------------------------ the holder
void ServerDataHandler::Awake() { Instance = this; }
void ServerDataHandler::OnDestroy() {
    // If a newer holder has already taken over Instance, the end of the older one must not clear
    // it.
    if (Instance == this) Instance = nullptr;
}

bool ServerDataHandler::Load(const ServerDataSources& sources, std::string& error) {
    sources_ = sources;
    CommonDataRecord common;
    BaseDataRecord base;
    zs::DataErrors faults;
    LoadAuthored(sources.authoredDir + "/" + CommomDataFileName, common, faults);
    LoadAuthored(sources.authoredDir + "/" + BaseDataFileName, base, faults);
    // Tested after both files, so the error lists the faults of both at once.
    if (!faults.empty()) return error = faults.Joined(), false;
    if (!sources.cacheDir.empty()) {
        LoadCached(sources.cacheDir + "/" + CommomDataFileName, common);
        LoadCached(sources.cacheDir + "/" + BaseDataFileName, base);
    }
    // The live records change only here, so a failed load leaves them as they were.
    CommonData = std::move(common);
    BaseData = std::move(base);
    return true;
}

void ServerDataHandler::Refresh(zs::IWebClient& web) {
    // One refresh at a time: a call during a running one is dropped, not queued. With neither
    // address set there is nothing to ask for.
    if (refreshing_ || (sources_.commonUrl.empty() && sources_.baseUrl.empty())) return;
    refreshing_ = true;
    // Only the client's address is passed on, so the client must live at least until the routine
    // has sent its requests.
    StartRoutine(RefreshRoutine(&web));
}

zs::Routine ServerDataHandler::RefreshRoutine(zs::IWebClient* web) {
    // Both requests go out together; each record is taken on its own.
    std::shared_ptr<WebRequest> common = sources_.commonUrl.empty() ? nullptr : web->Get(sources_.commonUrl);
    std::shared_ptr<WebRequest> base = sources_.baseUrl.empty() ? nullptr : web->Get(sources_.baseUrl);
    auto take = [this](const std::shared_ptr<WebRequest>& r, auto& record, const std::string& file) {
        if (!r) return;
        if (!r->ok) {
            ZS_LOG_INFO("config: %s not refreshed: %s", r->url.c_str(), r->error.c_str());
            return;
        }
        std::vector<std::string> rejected;
        std::string why;
        // Applied over the live record, so a partial reply changes just the fields it carries.
        if (!ApplyConfig(r->text, record, rejected, why)) {
            ZS_LOG_WARN("config: %s ignored: %s", r->url.c_str(), why.c_str());
            return;
        }
        for (const auto& x : rejected) ZS_LOG_WARN("config: %s: %s (value kept)", r->url.c_str(), x.c_str());
        if (sources_.cacheDir.empty()) return;
        // What is cached is the merged record, not the reply, so refused values never reach the
        // disk.
        Json j = ToJson(record);
        // The promo code is not kept on disk: it comes from the settings or the next refresh.
        if (auto promo = j.find("Promo"); promo != j.end()) promo->erase("PromoCode");
        const std::string text = j.dump(2);
        if (!WriteAtomic(sources_.cacheDir + "/" + file, text))
            ZS_LOG_WARN("config: cannot keep %s in %s", file.c_str(), sources_.cacheDir.c_str());
    };
    // Null when no address is set; `take` skips null as well. The common record is taken first,
    // even if the other reply arrives earlier.
    if (common) co_await WaitWeb(common);
    take(common, CommonData, CommomDataFileName);
    if (base) co_await WaitWeb(base);
    take(base, BaseData, BaseDataFileName);
    // Failed requests come through here too, so a later Refresh can try again.
    refreshing_ = false;
}

// Reads no data itself: it reports readiness through the callback, and the records hold what Load
// put there.
void ServerDataHandler::LoadServerData(std::function<void(ServerDataHandler&)> loaded) {
    StartRoutine(LoadRoutine(std::move(loaded)));
}

zs::Routine ServerDataHandler::LoadRoutine(std::function<void(ServerDataHandler&)> loaded) {
    // The wait keeps `loaded` from running inside the caller's own call. The flag is set before
    // the callback, which can therefore rely on it.
    co_await NextFrame();
    isInitilized = true;
    if (loaded) loaded(*this);
}

// Checks the authored files alone, without cache or web. The records are thrown away; only the
// collected faults matter.
void CheckServerData(const std::string& authoredDir, zs::DataErrors& faults) {
    CommonDataRecord common;
    BaseDataRecord base;
    LoadAuthored(authoredDir + "/CommonData.json", common, faults);
    LoadAuthored(authoredDir + "/BaseData.json", base, faults);
}

// Writes both records to the log and creates no file. The second is masked because it carries the
// promo code.
void ServerDataHandler::CreateDefaultServerJSON(const CommonDataRecord& c, const BaseDataRecord& b) {
    ZS_LOG_INFO("==================== CommonData\n%s", ToJson(c).dump(2).c_str());
    ZS_LOG_INFO("==================== BaseData\n%s", ToJson(b, true).dump(2).c_str());
}

// Accepts no name: false for each call.
bool ServerDataHandler::Call(std::string_view) { return false; }

} // namespace zs::online
