/*
 * Turns the record into JSON text and back, and keeps the one in-memory record in step with its
 * file. Both writers, the reader and the search for unknown keys walk the same visitor lists, so a
 * field is named in one place. The path must be set before the load, and the load must run before
 * a save, because SetLocalData refuses until loaded_ is set. A load ends either in a save through
 * SetLocalData or with writeBlocked_ set, which makes later saves return false and leaves the file
 * alone.
 */
#include "persistence/GameData.h"

#include <climits>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "persistence/Files.h"
#include "persistence/SaveHealth.h"

using Json = nlohmann::ordered_json;

namespace {
// Each field of the record once, in declaration order, for both directions.
// (D is GameData or const GameData.)
template <typename D, typename Visitor>
void VisitFields(D& d, Visitor&& v) {
    // These strings are the keys in the file and their order is the order of its text. A renamed
    // key would make old records report the field as missing and carry the old value along in
    // unknownFields. A new field belongs in VisitLaterFields, since an absent key from this list
    // is reported as a problem.
    v("NoadsPurchased", d.NoadsPurchased);
    v("isPromoCodeApplied", d.isPromoCodeApplied);
    v("isRated", d.isRated);
    v("allUnicornsUnlocked", d.allUnicornsUnlocked);
    v("userPlayCount", d.userPlayCount);
    v("unlockedUnicornCount", d.unlockedUnicornCount);
    v("MissionAchievedStatus", d.MissionAchievedStatus);
    v("PreviousMissionData", d.PreviousMissionData);
    v("MissionsCollectedTimes", d.MissionsCollectedTimes);
    v("MissionsCollectingData", d.MissionsCollectingData);
    v("MissionsTargets", d.MissionsTargets);
    v("MissionsRewards", d.MissionsRewards);
    v("MissionsType", d.MissionsType);
    v("MissionsData", d.MissionsData);
    v("MissionSkipButtonData", d.MissionSkipButtonData);
    v("MissionSkipButtonShowData", d.MissionSkipButtonShowData);
    v("MissionCompleted", d.MissionCompleted);
    v("FirstPlay", d.FirstPlay);
    v("MissionsAlloted", d.MissionsAlloted);
    v("RandomGift", d.RandomGift);
    v("RandomGiftAvailable", d.RandomGiftAvailable);
    v("mSpinWheelUnlocked", d.mSpinWheelUnlocked);
    v("PurchasedNonConsumableProducts", d.PurchasedNonConsumableProducts);
    v("IsSubscription50Purchased", d.IsSubscription50Purchased);
    v("SubScriptionExpiryDate", d.SubScriptionExpiryDate);
    v("GoldSubScriptionExpiryDate", d.GoldSubScriptionExpiryDate);
    v("DiamondSubScriptionExpiryDate", d.DiamondSubScriptionExpiryDate);
    v("PlatinumSubScriptionExpiryDate", d.PlatinumSubScriptionExpiryDate);
    v("lastBenfitGivenDate", d.lastBenfitGivenDate);
    v("GoldlastBenfitGivenDate", d.GoldlastBenfitGivenDate);
    v("DiamondlastBenfitGivenDate", d.DiamondlastBenfitGivenDate);
    v("PlatinumlastBenfitGivenDate", d.PlatinumlastBenfitGivenDate);
    v("SubscriptionType", d.SubscriptionType);
    v("miniMoregames", d.miniMoregames);
    v("miniMoregamesVersion", d.miniMoregamesVersion);
}
// Fields added since the first version of the file: a record without them is sound.
template <typename D, typename Visitor>
void VisitLaterFields(D& d, Visitor&& v) {
    v("MissionBarRewardPending", d.MissionBarRewardPending);
}

// The parser stores non-negative integers as unsigned and negative ones as signed, so both forms
// are range-checked. 3000000000 is refused instead of wrapping to a negative int, and 1.0 is
// refused because it is a floating-point number.
bool IsInt32(const Json& j) {
    if (j.is_number_unsigned()) return j.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        return v >= INT_MIN && v <= INT_MAX;
    }
    return false;
}

// The Read overloads share one rule: on false, `out` is untouched, so the field keeps the initial
// value it was constructed with. Types are not converted, so 1 is not accepted for a bool.
bool Read(const Json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}
bool Read(const Json& j, int& out) {
    if (!IsInt32(j)) return false;
    out = static_cast<int>(j.get<long long>());
    return true;
}
// "None" texts and lists are written as null.
bool Read(const Json& j, std::string& out) {
    if (j.is_null()) {
        out.clear();
        return true;
    }
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}
// The list is built aside and moved in at the end, so one bad element rejects all of it and leaves
// the old contents. The length is not checked here; CheckInItSave does that after loading. Null is
// refused, unlike for the list of texts.
bool Read(const Json& j, std::vector<int>& out) {
    if (!j.is_array()) return false;
    std::vector<int> v;
    for (const auto& e : j) {
        if (!IsInt32(e)) return false;
        v.push_back(static_cast<int>(e.get<long long>()));
    }
    out = std::move(v);
    return true;
}
bool Read(const Json& j, std::vector<std::string>& out) {
    if (j.is_null()) {
        out.clear();
        return true;
    }
    if (!j.is_array()) return false;
    std::vector<std::string> v;
    for (const auto& e : j) {
        if (!e.is_string()) return false;
        v.push_back(e.get<std::string>());
    }
    out = std::move(v);
    return true;
}

Json Write(bool v) { return v; }
Json Write(int v) { return v; }
Json Write(const std::string& v) { return v; }
Json Write(const std::vector<int>& v) { return v; }
Json Write(const std::vector<std::string>& v) { return v; }

// A wrong length resets the whole array, not just the missing or extra part: 17 entries where 18
// are expected become 18 copies of `fill`. `path` serves only the log line.
void FixLength(std::vector<int>& a, size_t length, int fill, const char* name, const std::string& path) {
    if (a.size() == length) return;
    ZS_LOG_WARN("%s: %s had %zu entries instead of %zu; reset", path.c_str(), name, a.size(), length);
    a.assign(length, fill);
}
} // namespace

namespace {
// The record as dump(1, '\t') writes it, appended to kept room. Only plain text goes this
// way (printable ASCII: quotes and backslashes are the only escapes); the rest goes through
// the JSON library, so the file is the same text either way.
struct PlainWriter {
    std::string& out;
    // Once a text clears this it stays false for the rest of the record. Writing goes on
    // regardless, and ToJson throws the result away at the end.
    bool plain = true;
    bool first = true;
    void Text(const std::string& v) {
        out += '"';
        for (const char ch : v) {
            const auto u = static_cast<unsigned char>(ch);
            if (u < 0x20 || u >= 0x80) plain = false;
            if (ch == '"' || ch == '\\') out += '\\';
            out += ch;
        }
        out += '"';
    }
    void Value(bool v) { out += v ? "true" : "false"; }
    void Value(int v) {
        // The longest int, -2147483648, takes 11 characters and the terminator, so 16 bytes cannot
        // be cut short.
        char buf[16];
        const int n = std::snprintf(buf, sizeof buf, "%d", v);
        out.append(buf, static_cast<size_t>(n));
    }
    void Value(const std::string& v) { Text(v); }
    template <typename T>
    void Value(const std::vector<T>& v) {
        // The layout has to match dump(1, '\t') byte for byte: an empty list stays on one line,
        // while {1, 2} puts each number on its own line behind two tabs and the closing bracket
        // behind one.
        if (v.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out += "\t\t";
            Value(v[i]);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += "\t]";
    }
    template <typename T>
    void operator()(const char* name, const T& field) {
        // The separator goes before each field but the first, so no comma trails after the last
        // one. The closing brace is left to ToJson.
        out += first ? "{\n\t\"" : ",\n\t\"";
        first = false;
        out += name;
        out += "\": ";
        Value(field);
    }
};
} // namespace

void GameData::ToJson(std::string& out) const {
    out.clear();
    // Unknown fields have to be parsed and merged, so a record that has them goes straight to the
    // JSON library. Both visits below share the one writer, which carries `first` and `plain` from
    // the first list into the second.
    if (unknownFields.empty()) {
        PlainWriter w{out};
        VisitFields(*this, w);
        VisitLaterFields(*this, w);
        if (w.plain) {
            out += w.first ? "{}\n" : "\n}\n";
            return;
        }
    }
    out = ToJson();
}

std::string GameData::ToJson() const {
    Json j = Json::object();
    // The ordered JSON type keeps keys in insertion order, which is what makes this text agree
    // with PlainWriter's.
    auto write = [&](const char* name, const auto& field) { j[name] = Write(field); };
    VisitFields(*this, write);
    VisitLaterFields(*this, write);
    if (!unknownFields.empty()) {
        // Text that does not parse gives a discarded value instead of an exception, and the extras
        // are then left out. A key already written above wins over an extra of the same name.
        const Json extra = Json::parse(unknownFields, nullptr, /*allow_exceptions=*/false);
        if (extra.is_object())
            for (auto it = extra.begin(); it != extra.end(); ++it)
                if (!j.contains(it.key())) j[it.key()] = it.value();
    }
    return j.dump(1, '\t') + "\n";
}

// `out` is replaced only on success, while `problems` is appended to. Field problems do not fail
// the call: a record with one bad field still returns true with the others read.
bool GameData::FromJson(const std::string& text, GameData& out, std::vector<std::string>& problems) {
    const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return false;
    GameData d;
    // Builds the visitor for one list; `required` decides only whether an absent key is reported.
    // A wrong type is reported for both lists.
    auto read = [&](bool required) {
        return [&j, &problems, required](const char* name, auto& field) {
            auto it = j.find(name);
            if (it == j.end()) {
                if (required) problems.push_back(std::string(name) + " missing");
            } else if (!Read(*it, field)) {
                problems.push_back(std::string(name) + " has the wrong type");
            }
        };
    };
    VisitFields(d, read(true));
    VisitLaterFields(d, read(false));
    Json extra = Json::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        // Reuses the field lists as a name test and ignores the field itself. A known key with a
        // wrong type still counts as known, so its value is not kept in unknownFields and the next
        // save writes the initial value.
        auto match = [&](const char* name, auto&) { known = known || it.key() == name; };
        VisitFields(d, match);
        VisitLaterFields(d, match);
        if (!known) extra[it.key()] = it.value();
    }
    if (!extra.empty()) d.unknownFields = extra.dump();
    out = std::move(d);
    return true;
}

GameDataHandler& GameDataHandler::Instance() {
    static GameDataHandler instance;
    return instance;
}

void GameDataHandler::SetDataDir(const std::string& dir) { path_ = zs::files::Join(dir, "GameData.dat"); }

// Inside this class the plain name GameData is the member, so the type needs the leading colons.
// With loaded_ false again, saves are refused until the next load.
void GameDataHandler::Reset() {
    GameData = ::GameData{};
    path_.clear();
    loaded_ = false;
    writeBlocked_ = false;
    linkNoted_ = false;
    written_.clear();
    writtenPath_.clear();
    writtenStamp_ = {};
}

void GameDataHandler::NoInternetLoadGameData() {
    // Set before anything else because the branches below save through SetLocalData, which returns
    // false while this is unset.
    loaded_ = true;
    if (path_.empty()) {
        ZS_LOG_ERROR("game data: no data directory; progress of this session will not be kept");
        GameData = ::GameData{};
        writeBlocked_ = true;
        return;
    }
    if (!zs::files::Exists(path_)) {
        GameData = ::GameData{};
        GameData.lastBenfitGivenDate = "";
        SetLocalData(path_, GameData);
        return;
    }
    std::string text, error;
    const zs::files::ReadResult read = zs::files::ReadRegularFile(path_, zs::files::kMaxSaveFileBytes, text, error);
    if (read == zs::files::ReadResult::Failed) {
        // Never written over: a file we could not read may still hold the player's record.
        ZS_LOG_ERROR("game data %s cannot be read (%s); using a fresh record and leaving the file untouched",
                     path_.c_str(), error.c_str());
        GameData = ::GameData{};
        writeBlocked_ = true;
        return;
    }
    if (read != zs::files::ReadResult::Ok) {
        // A device, a pipe, a folder or a file far larger than any record: not a record. It
        // is kept aside like a damaged one and play starts from a fresh record.
        MoveAsideAndStartFresh(error);
        return;
    }
    if (zs::files::IsLink(path_) && !linkNoted_) {
        linkNoted_ = true;
        ZS_LOG_WARN("game data %s is a link; it was read through it, and saving replaces the link with a regular file "
                    "in the data folder (what it named is left as it is)",
                    path_.c_str());
    }
    ::GameData record;
    std::vector<std::string> problems;
    // Valid JSON that is not an object, such as a bare list, fails here too and is moved aside.
    if (!::GameData::FromJson(text, record, problems)) {
        MoveAsideAndStartFresh("does not parse");
        return;
    }
    for (const auto& p : problems) ZS_LOG_WARN("game data %s: %s; using its initial value", path_.c_str(), p.c_str());
    // A record read successfully lifts a block left by an earlier load, so the save in
    // CheckInItSave can go through.
    writeBlocked_ = false;
    GameData = std::move(record);
    CheckInItSave();
}

void GameDataHandler::MoveAsideAndStartFresh(const std::string& why) {
    std::string error;
    // The move comes before the fresh record is saved, since that save replaces whatever stands at
    // path_. If the move fails, saving is blocked instead, so the old file stays.
    const std::string aside = zs::files::MoveAside(path_, error);
    GameData = ::GameData{};
    if (aside.empty()) {
        ZS_LOG_ERROR("game data %s is not a record (%s) and could not be moved aside (%s); using a fresh record "
                     "and leaving the file untouched",
                     path_.c_str(), why.c_str(), error.c_str());
        writeBlocked_ = true;
        return;
    }
    ZS_LOG_ERROR("game data %s is not a record (%s); kept it as %s and started a fresh record", path_.c_str(),
                 why.c_str(), aside.c_str());
    writeBlocked_ = false;
    SetLocalData(path_, GameData);
}

void GameDataHandler::CheckInItSave() {
    auto& d = GameData;
    // Pairs each array's name for the log with its address, so FixLength repairs the record in
    // place. PreviousMissionData is handled apart because it holds 3 entries and is filled with
    // -1.
    const std::pair<const char*, std::vector<int>*> slots[] = {
        {"MissionAchievedStatus", &d.MissionAchievedStatus},
        {"MissionsCollectedTimes", &d.MissionsCollectedTimes},
        {"MissionsCollectingData", &d.MissionsCollectingData},
        {"MissionsTargets", &d.MissionsTargets},
        {"MissionsRewards", &d.MissionsRewards},
        {"MissionsType", &d.MissionsType},
        {"MissionsData", &d.MissionsData},
        {"MissionSkipButtonData", &d.MissionSkipButtonData},
        {"MissionSkipButtonShowData", &d.MissionSkipButtonShowData},
    };
    for (const auto& [name, a] : slots) FixLength(*a, ::GameData::kMissionSlots, 0, name, path_);
    FixLength(d.PreviousMissionData, ::GameData::kPreviousMissions, -1, "PreviousMissionData", path_);
    // A missing lastBenfitGivenDate is already "" in this record.
    SetLocalData(path_, GameData);
}

namespace {
// The record's text is a few kilobytes; room for several times that is taken at the first
// save (during loading), so a record that grows later in play does not reach for the heap.
constexpr size_t kRecordRoom = 16 * 1024;
// One buffer for the process, overwritten by each FileHolds call; SetLocalData only reserves its
// room.
std::string& HeldText() {
    static std::string held;
    return held;
}

// Whether the file holds exactly `text` (read into kept room: a few kilobytes from the cache).
bool FileHolds(const std::string& path, const std::string& text) {
    // A failed read counts as not holding the text, which leads the caller to write the file
    // again.
    std::string& held = HeldText();
    std::string error;
    return zs::files::ReadRegularFile(path, zs::files::kMaxSaveFileBytes, held, error) == zs::files::ReadResult::Ok &&
           held == text;
}
} // namespace

bool GameDataHandler::SetLocalData(const std::string& path, const ::GameData& record) {
    // Without this check, a save before the load would put initial values over the player's file.
    if (!loaded_) return false;
    if (writeBlocked_ || path.empty()) return false;
    std::string error;
    static std::string text; // kept room: saving after a run builds the text without the heap
    text.reserve(kRecordRoom);
    HeldText().reserve(kRecordRoom);
    written_.reserve(kRecordRoom);
    record.ToJson(text);
    // The cheap comparisons run first and the file is read only when they all match. The exists
    // test keeps the empty stamp left by a failed write from matching. A skipped write still
    // reports success to SaveHealth.
    if (text == written_ && path == writtenPath_ && writtenStamp_.exists && zs::files::StampOf(path) == writtenStamp_ &&
        FileHolds(path, text)) {
        SaveHealth::Report(true, path, "");
        return true;
    }
    const bool ok = zs::files::WriteFileAtomic(path, text, error);
    SaveHealth::Report(ok, path, error);
    if (ok) {
        // Remembered only after a successful write. The stamp is taken afterwards because the
        // atomic replacement puts a different file at the path.
        written_ = text;
        writtenPath_ = path;
        writtenStamp_ = zs::files::StampOf(path);
    } else {
        // written_ keeps its older text, but a stamp with exists false forces the next save to
        // write even if the record has not changed.
        writtenStamp_ = {}; // what is on the disk now is not known
    }
    return ok;
}

bool GameDataHandler::Save() { return SetLocalData(path_, GameData); }
