/*
 * Reads a folder of authored content into one Content value and stops at the first fault found.
 * The line-based lists go through Lines, Split and Number; the JSON files are parsed whole and
 * then checked, the two configuration records against a table of expected members, the coupon by
 * hand. A fault ends in Fail, whose ContentError names file, line, entry and reason, so whoever
 * edits the content can go straight to it. LoadContent runs the loaders in turn on the same
 * Content, while DefaultContentFolder separately works out a folder from where the executable
 * lies.
 */
#include "Content.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "Fields.h"

namespace zserver {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The number is the line's place in the file, counting the blank and comment lines that Lines
// drops, so a message points where an editor would show it.
struct Line {
    int number;
    std::string text;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& entry, const std::string& reason) {
    throw ContentError(file + ":" + std::to_string(line) + ": " + entry + ": " + reason);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, 0, "file", "cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Non-empty lines without "#" comments, trimmed, with their numbers.
std::vector<Line> Lines(const std::string& path) {
    // The file is read in binary, so a Windows line end leaves a '\r' on each line; the trimming
    // below takes it off along with spaces and tabs.
    std::istringstream in(ReadFile(path));
    std::vector<Line> out;
    std::string s;
    // The count rises in the loop header so that the continue for an empty line still advances it.
    for (int n = 1; std::getline(in, s); ++n) {
        // A '#' cuts the line wherever it stands, so no field or word can contain one: "a;1 #
        // note" becomes "a;1" after trimming.
        if (auto hash = s.find('#'); hash != std::string::npos) s.erase(hash);
        const auto b = s.find_first_not_of(" \t\r");
        if (b == std::string::npos) continue;
        const auto e = s.find_last_not_of(" \t\r");
        out.push_back({n, s.substr(b, e - b + 1)});
    }
    return out;
}

// Empty fields are kept and the result has at least one element, so callers may read f[0]
// unchecked: "a;;b" gives three fields, "a;" gives two, and an empty text gives one empty field.
// Spaces around a separator stay in the fields.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) { out.push_back(cur); cur.clear(); }
        else cur += c;
    }
    out.push_back(cur);
    return out;
}

// Callers get a number or an exception, so they need no check of their own; the message repeats
// the text and the range it had to meet.
int Number(const std::string& file, int line, const std::string& entry, const std::string& field, const std::string& text, int lo, int hi) {
    auto v = ParseBounded(text, lo, hi);
    if (!v) Fail(file, line, entry, field + " '" + text + "' is not a whole number in " + std::to_string(lo) + "…" + std::to_string(hi));
    return static_cast<int>(*v);
}

// Reward amounts the service hands out: coins 100…5000 in hundreds, keys 1…10, the
// other rewards 1…5 (well inside what the game accepts).
void LoadMissions(const std::string& path, Content& c) {
    std::set<std::string> ids;
    for (const Line& l : Lines(path)) {
        const auto f = Split(l.text, ';');
        // Messages name the entry by its id; a line that starts with ';' has none and goes by
        // "mission" instead.
        const std::string entry = f[0].empty() ? "mission" : f[0];
        // Must come before the reads of f[1] to f[4], which would run past the end of a shorter
        // line.
        if (f.size() != 5) Fail(path, l.number, entry, "needs five fields id;kind;count;reward;amount");
        DayMission m;
        m.id = f[0];
        if (!std::regex_match(m.id, std::regex("[A-Za-z0-9-]{1,16}"))) Fail(path, l.number, entry, "id must be 1–16 of A–Z, a–z, 0–9, -");
        // insert reports false in second when the id is already in the set, so one call both tests
        // and records it.
        if (!ids.insert(m.id).second) Fail(path, l.number, entry, "id used twice");
        m.kind = Number(path, l.number, entry, "kind", f[1], 0, 5);
        m.count = Number(path, l.number, entry, "count", f[2], 1, 30);
        // Read before the amount, whose limits depend on it: 0 is coins, 1 is keys.
        m.reward = Number(path, l.number, entry, "reward", f[3], 0, 4);
        if (m.reward == 0) {
            m.amount = Number(path, l.number, entry, "amount", f[4], 100, 5000);
            // The range alone would let 250 through; 250 % 100 is 50, so it is refused, while 300
            // passes.
            if (m.amount % 100 != 0) Fail(path, l.number, entry, "a coin amount is a whole number of hundreds");
        } else {
            m.amount = Number(path, l.number, entry, "amount", f[4], 1, m.reward == 1 ? 10 : 5);
        }
        c.missions.push_back(m);
    }
    if (c.missions.empty()) Fail(path, 0, "missions", "none listed");
}

// The whole trimmed line is the word, so a space inside it fails the pattern just as a small
// letter does.
void LoadWords(const std::string& path, Content& c) {
    std::set<std::string> seen;
    for (const Line& l : Lines(path)) {
        if (!std::regex_match(l.text, std::regex("[A-Z]{3,8}"))) Fail(path, l.number, l.text, "a word is 3–8 capital letters A–Z");
        if (!seen.insert(l.text).second) Fail(path, l.number, l.text, "listed twice");
        c.words.push_back(l.text);
    }
    // Repeated words have already been refused, so this counts distinct ones.
    if (c.words.size() < 60) Fail(path, 0, "words", "at least 60 are needed, " + std::to_string(c.words.size()) + " listed");
}

// Each line becomes its own entry, for example "coins;100,500". Unlike mission amounts, coins here
// need not be whole hundreds.
void LoadChallengeRewards(const std::string& path, Content& c) {
    static const std::set<std::string> kWords = {"coins", "keys", "hoverboards", "wings", "scorebooster"};
    for (const Line& l : Lines(path)) {
        const auto f = Split(l.text, ';');
        const std::string entry = f[0].empty() ? "reward" : f[0];
        if (f.size() != 2) Fail(path, l.number, entry, "needs two fields reward;min,max");
        if (!kWords.count(f[0])) Fail(path, l.number, entry, "reward is one of coins, keys, hoverboards, wings, scorebooster");
        const auto range = Split(f[1], ',');
        if (range.size() != 2) Fail(path, l.number, entry, "range is min,max");
        ChallengeReward r;
        r.word = f[0];
        const bool coins = r.word == "coins";
        r.min = Number(path, l.number, entry, "min", range[0], coins ? 100 : 1, coins ? 2000 : 5);
        r.max = Number(path, l.number, entry, "max", range[1], coins ? 100 : 1, coins ? 2000 : 5);
        // Each end has passed its own limits by now, but only this compares them: "keys;4,2" fails
        // here, and "keys;2,2" is accepted as a fixed amount.
        if (r.max < r.min) Fail(path, l.number, entry, "max is below min");
        c.challengeRewards.push_back(r);
    }
    if (c.challengeRewards.empty()) Fail(path, 0, "rewards", "none listed");
}

// The line of the first member named `key` in a JSON text, for error messages.
int LineOf(const std::string& text, const std::string& key) {
    const auto at = text.find("\"" + key + "\"");
    if (at == std::string::npos) return 1;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

json ParseJson(const std::string& path, const std::string& text) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // The parser's byte position can lie one past the text when the input ends too early, so
        // it is capped to keep the count inside the string.
        Fail(path, 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(std::min(e.byte, text.size())), '\n')), "json",
             "not valid JSON");
    }
}

// A record's expected shape: member name -> one of "string", "bool", "int", "number",
// "list<int>", "list<string>", or a nested record.
struct Shape {
    // R sets "record" here. CheckShape takes any type it does not recognise as a record, so a new
    // type word needs its own branch there.
    std::string type;
    // Filled only for records; S leaves it empty.
    std::vector<std::pair<std::string, Shape>> members;
};

Shape S(const char* t) { return Shape{t, {}}; }
Shape R(std::vector<std::pair<std::string, Shape>> m) { return Shape{"record", std::move(m)}; }

// Calls itself for each member, and the name grows on the way down, as in
// "BaseData.Promo.PromoCode". The part after the last dot is what LineOf looks for; with no dot,
// rfind gives npos, adding 1 wraps to 0, and the whole name is used.
void CheckShape(const std::string& path, const std::string& text, const json& v, const Shape& shape, const std::string& name) {
    const int line = LineOf(text, name.substr(name.rfind('.') + 1));
    auto bad = [&](const std::string& why) { Fail(path, line, name, why); };
    const std::string& t = shape.type;
    if (t == "string") { if (!v.is_string()) bad("must be a string"); }
    else if (t == "bool") { if (!v.is_boolean()) bad("must be true or false"); }
    else if (t == "int") {
        // The type test must stay first, since get on a string would throw the JSON library's own
        // error instead of a ContentError. A value written 3.0 is a float to the parser and is
        // refused.
        if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX) bad("must be a 32-bit whole number");
    } else if (t == "number") { if (!v.is_number()) bad("must be a number"); }

    else if (t == "list<int>" || t == "list<string>") {
        if (!v.is_array()) bad("must be a list");
        // An empty list passes, as there is no element to refuse.
        for (const auto& e : v)
            if (t == "list<int>" ? !e.is_number_integer() : !e.is_string()) bad(t == "list<int>" ? "list of whole numbers" : "list of strings");
    } else {
        if (!v.is_object()) bad("must be a record");
        for (const auto& [key, sub] : shape.members) {
            // The absent member has no line of its own, so the line given is that of the record
            // that should hold it.
            if (!v.contains(key)) Fail(path, LineOf(text, name.substr(name.rfind('.') + 1)), name + "." + key, "missing");
            CheckShape(path, text, v.at(key), sub, name + "." + key);
        }
        // Runs after the required members, so a misspelt name is reported as the missing one; this
        // loop catches what is left over.
        for (const auto& [key, _] : v.items()) {
            bool known = false;
            for (const auto& m : shape.members) known |= m.first == key;
            if (!known) Fail(path, LineOf(text, key), name + "." + key, "not a member of this record");
        }
    }
}

// Every offer has the same two members, so a new offer needs only its name in the list.
Shape OfferSwitches() {
    std::vector<std::pair<std::string, Shape>> m;
    for (const char* offer : {"unlockAllUnicorns", "heartCrownGold", "campanianMagicGold", "heart", "crown", "campanian", "magicStick",
                              "keysOfferPack", "unicornOfferPack"})
        m.push_back({offer, R({{"isAvailable", S("bool")}, {"offerText", S("string")}})});
    return R(std::move(m));
}

// Built once, on the first call, and kept for the life of the process, so the returned reference
// stays valid. Every member listed is required.
const Shape& CommonShape() {
    static const Shape s = R({
        {"MenuAd", R({{"excludeMenuAds", S("list<string>")},
                      {"QuillMarkAd", R({{"Landscape_Link", S("string")}, {"Portrait_Link", S("string")}, {"PackageName", S("string")}})}})},
        {"Discount", R({{"isAvailable", S("bool")}, {"DisCountText", S("string")}})},
        {"ExitPage", R({{"Landscape_Link", S("string")}, {"Portrait_Link", S("string")}})},
        {"MoreGames", S("string")},
        {"MiniMoreGames", R({{"isEnabled", S("bool")}, {"folderLocation", S("string")}, {"miniGamesPkg", S("list<string>")}, {"version", S("int")}})},
    });
    return s;
}

// A member added to or dropped from BaseData.json must change here too, or the load fails. The
// delays are "number" rather than "int", so fractions such as 2.5 pass.
const Shape& BaseShape() {
    static const Shape s = R({
        {"InterstitialAdsShowingType", S("int")},
        {"RewardedAdsShowingType", S("int")},
        {"BackupRotationalInterstitialAdsCount", S("int")},
        {"BackupRotationalRewardedAdsCount", S("int")},
        {"MenuAds", S("list<int>")},
        {"VideoAds", S("list<int>")},
        {"RewardVideoAds", S("list<int>")},
        {"InterstitialAds", S("list<int>")},
        {"Promo", R({{"isEnabled", S("bool")}, {"PromoCoins", S("int")}, {"PromoCode", S("string")}})},
        {"Share", R({{"FacebookShare", S("string")}, {"WhatsAppShare", S("string")}, {"TwitterShare", S("string")}})},
        {"RatePopUp", R({{"isEnabled", S("bool")}, {"levelNumbers", S("list<int>")}, {"message", S("string")}, {"Coins", S("int")}, {"isNotNowButton", S("bool")}})},
        {"SharePopUp", R({{"levelNumbers", S("list<int>")}, {"message", S("string")}, {"Coins", S("int")}})},
        {"AdsDelay", R({{"AdToAdDelay", S("number")}, {"LevelCompletedDelay", S("number")}, {"LevelFailedDelay", S("number")}})},
        {"isBannerAdAvailable", S("bool")},
        {"isMiniBannerAdAvailable", S("bool")},
        {"version", R({{"armv7", S("string")}, {"x86", S("string")}})},
        {"IncludeNonConsumableInSubscription", S("bool")},
        {"isalterAds", S("bool")},
        {"ExitGame", R({{"gameLink", S("string")}, {"gamePackage", S("string")}})},
        {"exitPageAdType", S("int")},
        {"gameIAPPopups", OfferSwitches()},
        {"couponCodeL", S("string")},
        {"isAdaptiveBannerAdAvailable", S("bool")},
    });
    return s;
}

// The record is served as authored (member order kept) once its shape is checked.
std::string LoadRecord(const std::string& path, const Shape& shape, const std::string& name) {
    const std::string text = ReadFile(path);
    // The parsed value serves only this check. Writing it back out would sort the members by name,
    // which is why the text itself is returned.
    CheckShape(path, text, ParseJson(path, text), shape, name);
    return text;
}

// Looser than the records about extra members: they are not refused, but they do not reach
// couponJson either, which is built from the three checked ones.
void LoadCoupon(const std::string& path, Content& c) {
    const std::string text = ReadFile(path);
    const json v = ParseJson(path, text);
    if (!v.is_object()) Fail(path, 1, "coupon", "must be a record");
    auto need = [&](const char* key) -> const json& {
        if (!v.contains(key)) Fail(path, 1, std::string("coupon.") + key, "missing");
        return v.at(key);
    };
    const json& code = need("coupon_code");
    // As in CheckShape, the type is tested before get so that a wrong type is reported as a
    // content fault.
    if (!code.is_string() || !std::regex_match(code.get<std::string>(), std::regex("[A-Za-z0-9-]{1,32}")))
        Fail(path, LineOf(text, "coupon_code"), "coupon.coupon_code", "1–32 of A–Z, a–z, 0–9, -");
    const json& discount = need("discount");
    if (!discount.is_number_integer() || discount.get<long long>() < 0 || discount.get<long long>() > 100)
        Fail(path, LineOf(text, "discount"), "coupon.discount", "a whole number 0…100");
    const json& expiry = need("expiry_date");
    std::smatch m;
    // A value that is not a string becomes an empty text, which cannot match the pattern, so one
    // message covers both faults. The match results point into this string, so it has to outlive
    // them.
    const std::string e = expiry.is_string() ? expiry.get<std::string>() : "";
    // The fixed digit counts keep the stoi calls below from failing or overflowing; "2027-1-5" is
    // refused here.
    bool ok = std::regex_match(e, m, std::regex(R"((\d{4})-(\d{2})-(\d{2}))"));
    if (ok) {
        const int y = std::stoi(m[1]), mo = std::stoi(m[2]), d = std::stoi(m[3]);
        static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        // The month is checked before it indexes kDays. In February a leap year adds one day:
        // 2028-02-29 passes, while 2100 divides by 100 but not by 400, so its limit stays 28.
        ok = mo >= 1 && mo <= 12 && d >= 1 && d <= kDays[mo - 1] + (mo == 2 && leap);
    }
    if (!ok) Fail(path, LineOf(text, "expiry_date"), "coupon.expiry_date", "a date yyyy-MM-dd");
    nlohmann::ordered_json out;
    out["coupon_code"] = code;
    out["discount"] = discount;
    out["expiry_date"] = expiry;
    c.couponJson = out.dump();
}

}  // namespace

// The caller gets a complete Content or an exception, never a half-filled one. The folder is
// tested first, so a wrong path is reported as such and not as an unreadable missions.txt.
Content LoadContent(const std::string& folder) {
    Content c;
    c.folder = folder;
    if (!fs::is_directory(folder)) Fail(folder, 0, "content", "not a folder");
    const auto p = [&](const char* name) { return (fs::path(folder) / name).string(); };
    LoadMissions(p("missions.txt"), c);
    LoadWords(p("words.txt"), c);
    LoadChallengeRewards(p("challenge_rewards.txt"), c);
    LoadCoupon(p("coupon.json"), c);
    c.commonDataJson = LoadRecord(p("CommonData.json"), CommonShape(), "CommonData");
    c.baseDataJson = LoadRecord(p("BaseData.json"), BaseShape(), "BaseData");
    // weakly_canonical accepts a path that does not exist, so a folder without assets still loads.
    c.assetsFolder = fs::weakly_canonical(fs::path(folder) / "assets").string();
    return c;
}

// Nothing compiled in: an install keeps the content in <prefix>/share/zanthor-squad-run/server
// beside <prefix>/bin; a build folder links share/zanthor-squad-run-server to the tree's
// server/content. The first candidate holding missions.txt wins; else the first is named,
// so the load's message says where the content was looked for.
std::string DefaultContentFolder() {
    namespace fs = std::filesystem;
    // With an error code the file calls report failure instead of throwing. If the link cannot be
    // read, exeDir is empty and the candidates become relative to the working directory.
    std::error_code ec;
    const fs::path exeDir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    const fs::path candidates[] = {exeDir / "../share/zanthor-squad-run/server",
                                   exeDir / "../share/zanthor-squad-run-server",
                                   exeDir / "share/zanthor-squad-run-server"};
    for (const fs::path& c : candidates) {
        // Folds the ".." away by text alone: an executable in /opt/x/bin gives
        // /opt/x/share/zanthor-squad-run/server.
        if (fs::is_regular_file(c / "missions.txt", ec)) return c.lexically_normal().string();
    }
    return candidates[0].lexically_normal().string();
}

}  // namespace zserver
