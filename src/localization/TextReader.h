// Resource texts of the shared-library pages: a tab-separated table read once at start
// ("MultiLanguageData": a header row naming the languages, then key, text, text, ...),
// held as one dictionary per language. Start-up checks the table and stops on a fault; a
// reader made later logs bad rows and skips or shortens them. Main thread only.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"

namespace zs {
class DataErrors;
class DataReader;
} // namespace zs

namespace Localization {
struct Language {
    std::string name; // upper-cased and trimmed header cell
    std::unordered_map<std::string, std::string> keyValuePair;
};

class TextReader : public zs::Component {
public:
    inline static TextReader* Instance = nullptr;
    inline static int numberOfLanguages = 0;

    std::string resourceFileName = "MultiLanguageData";
    std::vector<Language> allLanguages; // in column order

    // The one reader loads its resource when it is created; a second one stays empty.
    void Awake() override;
    void OnDestroy() override;

    // Reads data/<name>.tsv (or the content directory's). False, with a log line, when the
    // file cannot be read; the reader is then empty and every lookup gives "".
    bool Load(const std::string& resourceName);
    // Parses the table text; `source` names it in log lines.
    void LoadText(std::string_view text, std::string_view source);
    static std::string ResourcePath(const std::string& resourceName);
    // The text of `key` in language column `language`; "" when the key or column is absent.
    const std::string& TextIn(const std::string& key, int language) const;
    // A message keyed by its own wording (toasts, questions) in the game's language: its
    // text in column `language` of the one reader, else the message as it stands.
    static std::string Localized(const std::string& message, int language);
    // The same without a copy: the table's text, or `message` itself (so it lives as long
    // as the message does).
    static const std::string& LocalizedRef(const std::string& message, int language);
    // Reads the resource only to check it: a missing file, no header, a row without a key or
    // with fewer texts than languages are faults.
    static bool Check(const std::string& resourceName, zs::DataErrors& errors);

private:
    void ReadTable(zs::DataReader& reader);
};
} // namespace Localization
