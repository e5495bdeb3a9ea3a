// The device's persistent key-value store, as the game sees it. The real one (SQLite in
// the data directory) lives with the saves; MemoryStore serves tests and throwaway runs.
#pragma once
#include <map>
#include <string>

namespace zs {
// A stored text read as an integer: the whole text must be a decimal int, otherwise (empty,
// trailing characters, out of range) `def`. Shared by the stores so they read alike.
int ParseStoredInt(const std::string& text, int def);

// The text stored under `key` in a store's table copied into `out`, reusing its room; false
// with `out` emptied when the key is absent. Shared by the stores so they read alike.
template <class Table>
bool CopyStoredText(const Table& values, const std::string& key, std::string& out) {
    auto it = values.find(key);
    if (it == values.end()) {
        out.clear();
        return false;
    }
    out.assign(it->second);
    return true;
}

class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual int GetInt(const std::string& key, int def = 0) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
    // The stored text of `key` copied into `out`, reusing its room (a reader that comes
    // back every visit keeps one string); false with `out` emptied when the key is absent.
    virtual bool GetStringInto(const std::string& key, std::string& out) const {
        out.clear();
        if (!HasKey(key)) return false;
        out = GetString(key);
        return true;
    }
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every write so far durable; false (with a log line) when it could not.
    virtual bool Flush() = 0;
};

class MemoryStore final : public IKeyValueStore {
public:
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    int GetInt(const std::string& key, int def = 0) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override {
        auto it = values_.find(key);
        return it == values_.end() ? def : it->second;
    }
    bool GetStringInto(const std::string& key, std::string& out) const override {
        return CopyStoredText(values_, key, out);
    }
    void SetInt(const std::string& key, int value) override { values_[key] = std::to_string(value); }
    void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }
    bool Flush() override { return true; }
    const std::map<std::string, std::string>& values() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};
} // namespace zs
