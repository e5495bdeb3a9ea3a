/*
 * Turns requests into replies for the game's form endpoints, time and config lookups and asset
 * files. Install copies an httplib request into a Request, Handle routes it by path and method,
 * and the Reply is copied back with any refusal reason as a header. Scores and day picks go
 * through the Store, while fixed texts and the lists to pick from come from Content. The service
 * changes no members of its own while handling a request; lasting state lives in the store.
 * Exceptions raised on the way end in Handle as a 503.
 */
#include "Service.h"

#include <httplib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Fields.h"

namespace zserver {

namespace {

namespace fs = std::filesystem;

Reply Refuse(int status, std::string reason) {
    Reply r;
    r.status = status;
    r.body = "null";
    r.reason = std::move(reason);
    return r;
}

// Null means the field is absent, which differs from present but empty. The pointer refers into
// the request and lives no longer than it.
const std::string* Field(const Request& r, const std::string& name) {
    auto it = r.fields.find(name);
    return it == r.fields.end() ? nullptr : &it->second;
}

// gmtime_r fills the caller's struct, so requests on several threads do not share the static
// buffer that gmtime uses.
std::tm Utc(std::chrono::system_clock::time_point t) {
    const std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&s, &tm);
    return tm;
}

std::string Format(const std::tm& tm, const char* fmt) {
    // The formats passed in this code give at most 19 characters, well within the buffer.
    char buf[64];
    std::strftime(buf, sizeof buf, fmt, &tm);
    return buf;
}

// The picks of the day rest on this hash, so it is spelled out here: std::hash may give other
// values on another library. The multiplication wraps modulo 2^64, and unsigned char keeps bytes
// above 127 from being sign-extended.
uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

int64_t Micros(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

// Gives one "name;avatar;score" line per row, with no line break after the last. Nothing is
// escaped, so the format relies on names and avatars holding neither ';' nor a line break. An
// empty ranking is the word "null", not an empty body.
std::string Rows(const std::vector<ScoreRow>& rows) {
    if (rows.empty()) return "null";
    std::string out;
    out.reserve(rows.size() * 48);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) out += '\n';
        out += rows[i].name;
        out += ';';
        out += rows[i].avatar;
        out += ';';
        out += std::to_string(rows[i].score);
    }
    return out;
}

// Each form endpoint answers one "table" only; anything else is refused, never looked up.
const std::map<std::string, std::string>& TableOf() {
    // Built on the first call; C++ makes that initialisation thread-safe, and the map is only read
    // afterwards.
    static const std::map<std::string, std::string> m = {
        {"/PostScoreBS.php", "usePondrivel"},
        {"/GetScoreBS.php", "usePondrivel"},
        {"/GetScoreCountryBS.php", "usePondrivel"},
        {"/GetDataMultiplayerBS.php", "usePondrivel"},
        {"/GetMissions.php", "MissionsVorn"},
        {"/gamedownload/unicorn/GetChallenge.php", "ChallengeVorn"},
    };
    return m;
}

// The comparison is case-sensitive, so ".PNG" is sent as application/octet-stream.
std::string ContentType(const fs::path& p) {
    const std::string e = p.extension().string();
    if (e == ".png") return "image/png";
    if (e == ".jpg" || e == ".jpeg") return "image/jpeg";
    if (e == ".json") return "application/json";
    return "application/octet-stream";
}

}  // namespace

Service::Service(Store& store, const Content& content, Clock clock) : store_(store), content_(content), clock_(std::move(clock)) {}

std::string Service::Today() const { return Format(Utc(clock_()), "%Y-%m-%d"); }

// Hashes the day to choose a mission, then offers the finished text to the store, which returns
// the text already kept for that day if there is one. A content change during the day therefore
// does not alter a stored pick. The mission list must not be empty, since its size is the divisor.
std::string Service::MissionOfDay(const std::string& day) const {
    const DayMission& m = content_.missions[Fnv1a("mission " + day) % content_.missions.size()];
    const std::string text = day + ";" + m.id + ";" + std::to_string(m.kind) + ";" + std::to_string(m.count) + ";" + std::to_string(m.reward) + ";" +
                             std::to_string(m.amount);
    return store_.DayPick("mission", day, text);
}

// The different prefixes give word and reward separate hashes, so a word is not tied to one
// reward. Word ids count from 1: index 4 is sent as "w5" followed by the word itself. Both lists
// must have entries.
std::string Service::ChallengeOfDay(const std::string& day) const {
    const uint64_t w = Fnv1a("word " + day) % content_.words.size();
    const ChallengeReward& r = content_.challengeRewards[Fnv1a("reward " + day) % content_.challengeRewards.size()];
    const std::string text = day + ";w" + std::to_string(w + 1) + ";" + content_.words[w] + ";" + r.word + ";" + std::to_string(r.min) + "," +
                             std::to_string(r.max);
    return store_.DayPick("challenge", day, text);
}

// Checks the fields one by one and stores nothing until all have passed; the first bad field is
// the one named in the refusal.
Reply Service::PostScore(const Request& r) const {
    ScorePost p;
    const std::string* id = Field(r, "idUser");
    const std::string* name = Field(r, "name");
    const std::string* avatar = Field(r, "avatar");
    const std::string* score = Field(r, "score");
    const std::string* country = Field(r, "country");
    if (!id || !ValidIdUser(*id)) return Refuse(400, "idUser");
    if (!name || !ValidName(*name)) return Refuse(400, "name");
    if (!avatar || !ValidAvatar(*avatar)) return Refuse(400, "avatar");
    if (!country || !ValidCountry(*country)) return Refuse(400, "country");
    // A missing score is refused in the same way as one that does not parse within the bounds.
    auto s = score ? ParseBounded(*score, 0, 1000000000) : std::nullopt;
    if (!s) return Refuse(400, "score");
    p.idUser = *id;
    p.name = *name;
    p.avatar = *avatar;
    p.country = *country;
    p.score = *s;
    // Match counters: absent means none; the game sends 0 today.
    for (auto [field, slot] : {std::pair{"win", &p.win}, {"lose", &p.lose}, {"fail", &p.fail}}) {
        const std::string* v = Field(r, field);
        if (!v) continue;
        auto n = ParseBounded(*v, 0, 1000);
        // The reason is the name of the counter at fault. Counters already copied into p are
        // dropped with it, as the store has not been called yet.
        if (!n) return Refuse(400, field);
        *slot = *n;
    }
    // The time is kept in microseconds and breaks ties between equal scores.
    store_.PostScore(p, Micros(clock_()));
    Reply ok;
    ok.body = "Done";
    return ok;
}

// which selects the list: 0 is by score, 2 is by wins, and any other value is by country. The
// limit has no default, so a request without one is refused.
Reply Service::Ranking(const Request& r, int which) const {
    const std::string* limitText = Field(r, "limit");
    auto limit = limitText ? ParseBounded(*limitText, 1, 100) : std::nullopt;
    if (!limit) return Refuse(400, "limit");
    Reply out;
    if (which == 0) out.body = Rows(store_.TopScores(static_cast<int>(*limit)));
    else if (which == 2) out.body = Rows(store_.TopMultiplayer(static_cast<int>(*limit)));
    else {
        // The country is required for this list alone; the other two ignore it.
        const std::string* country = Field(r, "country");
        if (!country || !ValidCountry(*country)) return Refuse(400, "country");
        out.body = Rows(store_.TopCountry(*country, static_cast<int>(*limit)));
    }
    return out;
}

// Only files below the content's assets/ folder, reached by plain names: no "..", no
// hidden files, no links out of the folder.
Reply Service::Asset(const std::string& rel) const {
    if (rel.empty() || rel.size() > 200) return Refuse(404, "asset");
    std::string seg;
    // Runs one step past the end with a made-up '/', so the last segment is checked like the
    // others. "a//b" and "avatars/" fail on an empty segment, and "../x" fails on its leading dot.
    for (size_t i = 0; i <= rel.size(); ++i) {
        const char c = i < rel.size() ? rel[i] : '/';
        if (c == '/') {
            if (seg.empty() || seg[0] == '.') return Refuse(404, "asset");
            seg.clear();
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-') {
            seg += c;
        } else {
            return Refuse(404, "asset");
        }
    }
    std::error_code ec;
    // canonical resolves symbolic links and reports an error when the path does not exist, so the
    // comparison below sees where the file really lies.
    const fs::path full = fs::canonical(fs::path(content_.assetsFolder) / rel, ec);
    if (ec || !fs::is_regular_file(full, ec)) return Refuse(404, "asset");
    // The added slash keeps a sibling such as "assets-old" from matching "assets". The comparison
    // is purely textual, so assetsFolder must itself be an absolute path with its links resolved.
    const std::string root = content_.assetsFolder + "/";
    if (full.string().compare(0, root.size(), root) != 0) return Refuse(404, "asset");
    std::ifstream in(full, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    Reply out;
    out.body = ss.str();
    out.contentType = ContentType(full);
    return out;
}

// The form paths are looked up first and take POST alone; the remaining paths take GET or HEAD. A
// POST to an unknown path therefore gets 405, not 404.
Reply Service::Handle(const Request& r) const {
    try {
        if (auto t = TableOf().find(r.path); t != TableOf().end()) {
            if (r.method != "POST") return Refuse(405, "form endpoints take POST");
            const std::string* table = Field(r, "table");
            if (!table || *table != t->second) return Refuse(400, "table");
            if (r.path == "/PostScoreBS.php") return PostScore(r);
            if (r.path == "/GetScoreBS.php") return Ranking(r, 0);
            if (r.path == "/GetScoreCountryBS.php") return Ranking(r, 1);
            if (r.path == "/GetDataMultiplayerBS.php") return Ranking(r, 2);
            Reply out;
            // The score endpoints have returned by now, so the path is one of the two daily ones.
            out.body = r.path == "/GetMissions.php" ? MissionOfDay(Today()) : ChallengeOfDay(Today());
            return out;
        }
        if (r.method != "GET" && r.method != "HEAD") return Refuse(405, "GET only");
        Reply out;
        if (r.path == "/health") out.body = "ok";
        else if (r.path == "/time") out.body = Format(Utc(clock_()), "%d-%m-%Y#%H:%M:%S");
        else if (r.path == "/timezone/EST" || r.path == "/time/EST") {
            // EST is a fixed UTC-5 zone (no summer time).
            const auto now = clock_();
            // The clock is read once, so the fraction, the local time and unixtime describe the
            // same instant. 42 microseconds past the second are printed as ".000042".
            const auto us = Micros(now) % 1000000;
            char frac[16];
            std::snprintf(frac, sizeof frac, ".%06lld", static_cast<long long>(us));
            // Shifting the instant by five hours and formatting it as UTC gives the EST wall
            // clock: 02:30 UTC becomes 21:30 of the day before. unixtime below uses the unshifted
            // value.
            const std::tm local = Utc(now - std::chrono::hours(5));
            out.body = "{\"timezone\":\"EST\",\"utc_offset\":\"-05:00\",\"datetime\":\"" + Format(local, "%Y-%m-%dT%H:%M:%S") + frac +
                       "-05:00\",\"unixtime\":" + std::to_string(Micros(now) / 1000000) + "}";
            out.contentType = "application/json";
        } else if (r.path == "/coupon") {
            out.body = content_.couponJson;
            out.contentType = "application/json";
        } else if (r.path == "/config/CommonData.json" || r.path == "/config/CommonData") {
            out.body = content_.commonDataJson;
            out.contentType = "application/json";
        } else if (r.path == "/config/BaseData.json" || r.path == "/config/BaseData") {
            out.body = content_.baseDataJson;
            out.contentType = "application/json";
        } else if (r.path == "/store/details" || r.path == "/store/search") {
            // The desktop's stand-in for a store page: store links of the game open here.
            out.body = "<!doctype html><title>Zanthor games</title><h1>Zanthor games</h1>"
                       "<p>Our games are on their way to your store.</p>";
            out.contentType = "text/html; charset=utf-8";
        } else if (r.path.rfind("/assets/", 0) == 0) {
            // Cuts the 8 characters of "/assets/", leaving for example "avatars/bell.png".
            return Asset(r.path.substr(8));
        } else {
            return Refuse(404, "no such endpoint");
        }
        return out;
    } catch (const std::exception& e) {
        // The device id is cut short: a log names no player in full.
        const std::string* id = Field(r, "idUser");
        // The exception text goes to the log; the client gets just the general reason below.
        std::fprintf(stderr, "zanthor-server: %s%s%s failed: %s\n", r.path.c_str(), id ? " from " : "", id ? ShortId(*id).c_str() : "", e.what());
        return Refuse(503, "database unavailable");
    }
}

void Service::Install(httplib::Server& server) const {
    // One catch-all route per method: the body of a POST is read and its form fields
    // parsed by httplib before the handler runs.
    auto handler = [this](const httplib::Request& hr, httplib::Response& res) {
        // The handler holds this service's pointer, so the service must outlive the server it is
        // installed on.
        Request r;
        r.method = hr.method;
        r.path = hr.path;
        // httplib puts query parameters and form fields into the same params, so a field counts
        // whether it came in the URL or the body.
        for (const auto& [k, v] : hr.params) r.fields.emplace(k, v);
        Reply out = Handle(r);
        res.status = out.status;
        if (!out.reason.empty()) res.set_header("X-Reason", out.reason);
        res.set_content(std::move(out.body), out.contentType.c_str());
    };
    // httplib sends HEAD requests to the Get handlers too, which is why Handle accepts that
    // method.
    server.Get(".*", handler);
    server.Post(".*", handler);
}

// Writes straight to the store without the field checks of Service::PostScore. The ids are fixed,
// so seeding again meets the same rows instead of adding players.
void SeedDemo(Store& store, const std::string& assetsBase, int64_t now) {
    struct Demo {
        const char* id;
        const char* name;
        const char* avatar;
        const char* country;
        int64_t score;
    };
    static const Demo kDemo[] = {
        {"demo-0001-rainbow", "Rainbow Dash-a-lot", "avatars/rainbow.png", "US", 98250},
        {"demo-0002-stardust", "Stardust", "avatars/stardust.png", "FR", 74410},
        {"demo-0003-clover", "Clover Hoof", "avatars/clover.png", "US", 51200},
        {"demo-0004-magnet", "Magnet Mira", "avatars/magnet.png", "DE", 33075},
        {"demo-0005-comet", "Comet", "Null", "Null", 12900},
        {"demo-0006-bell", "Bellwether", "avatars/bell.png", "VN", 8800},
    };
    for (const Demo& d : kDemo) {
        ScorePost p;
        p.idUser = d.id;
        p.name = d.name;
        // The path is simply appended, so assetsBase must end in a slash; the literal "Null" is
        // passed on without a prefix.
        p.avatar = std::string(d.avatar) == "Null" ? "Null" : assetsBase + d.avatar;
        p.country = d.country;
        p.score = d.score;
        store.PostScore(p, now);
    }
}

}  // namespace zserver
