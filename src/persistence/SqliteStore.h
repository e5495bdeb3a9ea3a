// The device store on disk: one SQLite file, table prefs(key, value). Reads come from an
// in-memory copy loaded when the file is opened; writes change that copy and reach the
// file only at Flush(), which is one committed transaction, so a crash or a power cut
// leaves either the previous flush or this one on disk, never half of it.
// A file that is not a readable store is renamed aside, never overwritten.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/KeyValueStore.h"
#include "engine/Recycled.h"

struct sqlite3;

namespace zs {
class SqliteStore final : public IKeyValueStore {
public:
    // Opens (or creates) the store at `path`. A damaged file is moved to "<path>.bad"
    // (or "<path>.bad.N") with a log line and a new store is made in its place. Returns
    // null with `error` set when the file can be neither opened nor moved aside.
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string& error);
    ~SqliteStore() override;

    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    int GetInt(const std::string& key, int def = 0) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    bool GetStringInto(const std::string& key, std::string& out) const override;
    void SetInt(const std::string& key, int value) override { SetString(key, std::to_string(value)); }
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Flush() override;

    const std::string& path() const { return path_; }
    // Where a damaged file was moved at open ("" when none was).
    const std::string& movedAside() const { return movedAside_; }
    size_t size() const { return values_.size(); }
    size_t spareRows() const { return spare_.size(); }
    // Every stored value (the start-up check of the guarded values walks them).
    const std::map<std::string, std::string>& values() const { return values_; }

private:
    SqliteStore() = default;
    enum class OpenResult { Ok, Damaged, Failed };
    OpenResult TryOpen(std::string& error);
    void Close();

    std::string path_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    std::map<std::string, std::string> values_;
    // Changes since the last successful flush.
    // Keys to write, as the keys held in values_ (stable while the entry lives), in key order;
    // the nodes in recycled room, so a save in the middle of a run marks its keys without
    // the heap.
    struct ByText {
        using is_transparent = void;
        bool operator()(const std::string* a, const std::string* b) const { return *a < *b; }
        bool operator()(const std::string* a, const std::string& b) const { return *a < b; }
        bool operator()(const std::string& a, const std::string* b) const { return a < *b; }
    };
    std::set<const std::string*, ByText, zs::RecycledAllocator<const std::string*>> dirty_;
    std::set<std::string> deleted_; // keys to remove
    // Rows made at open and waiting for a key: the first save of a key the file does not
    // hold yet (in the middle of a run) takes one instead of the heap. A deleted row comes
    // back here. Nothing of them is written: only keys that were set reach the file.
    void MakeSpareRows();
    std::vector<std::map<std::string, std::string>::node_type> spare_;
    bool clearAll_ = false;
};
} // namespace zs
