/*
 * Loads a tab-separated table into one dictionary per language and looks texts up in it. Awake
 * makes the first reader the shared Instance and loads its resource; Load and LoadText both parse
 * through ReadTable, which replaces the old contents. Localized and LocalizedRef go through
 * Instance and fall back to the message itself, so they also work before a reader exists. The
 * shared numberOfLanguages follows the serving reader, or the latest one loaded while none serves.
 */
#include "localization/TextReader.h"

#include <algorithm>
#include <cctype>

#include "core/state/Settings.h"
#include "engine/Log.h"
#include "util/DataReader.h"

namespace Localization {
namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    // The cast keeps bytes above 127 from reaching std::toupper as negative values, which is
    // undefined.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}
} // namespace

void TextReader::Awake() {
    if (Instance && Instance != this) {
        ZS_LOG_WARN("TextReader: a second reader was created; the first one keeps serving the texts");
        return;
    }
    Instance = this;
    Load(resourceFileName);
}

void TextReader::OnDestroy() {
    // Only the serving reader clears the shared state, so destroying a surplus one leaves the
    // texts available.
    if (Instance == this) {
        Instance = nullptr;
        numberOfLanguages = 0;
    }
}

std::string TextReader::ResourcePath(const std::string& resourceName) {
    const std::string dir = GameSettings::Get().ResolvedContentDir();
    return dir + "/" + resourceName + ".tsv";
}

const std::string& TextReader::TextIn(const std::string& key, int language) const {
    // Static, so the reference returned for a missing text stays valid. A reference to a found
    // text lasts only until the table is reloaded or the reader destroyed.
    static const std::string kNone;
    if (language < 0 || language >= static_cast<int>(allLanguages.size())) return kNone;
    const auto& dict = allLanguages[static_cast<size_t>(language)].keyValuePair;
    const auto it = dict.find(key);
    return it == dict.end() ? kNone : it->second;
}

std::string TextReader::Localized(const std::string& message, int language) { return LocalizedRef(message, language); }

const std::string& TextReader::LocalizedRef(const std::string& message, int language) {
    if (!Instance) return message;
    const std::string& text = Instance->TextIn(message, language);
    // An empty cell counts as missing, so an untranslated message appears in its own wording.
    return text.empty() ? message : text;
}

bool TextReader::Load(const std::string& resourceName) {
    const std::string path = ResourcePath(resourceName);
    zs::DataErrors errors;
    zs::DataReader r(errors);
    const bool read = r.Open(path, {'\t', false}, true);
    if (!read) {
        // Old texts are dropped too, so a failed reload does not leave the previous table in use.
        allLanguages.clear();
        if (Instance == this) numberOfLanguages = 0;
        ZS_LOG_ERROR("TextReader: cannot read %s; the shared pages show no texts", path.c_str());
        return false;
    }
    ReadTable(r);
    // A second reader loading its own table must not change the count that belongs to the serving
    // one.
    if (Instance == this || !Instance) numberOfLanguages = static_cast<int>(allLanguages.size());
    for (const auto& line : errors.lines()) ZS_LOG_ERROR("%s", line.c_str());
    return true;
}

void TextReader::LoadText(std::string_view text, std::string_view source) {
    zs::DataErrors errors;
    zs::DataReader r(errors);
    r.FromText(text, std::string(source), {'\t', false});
    ReadTable(r);
    if (Instance == this || !Instance) numberOfLanguages = static_cast<int>(allLanguages.size());
    for (const auto& line : errors.lines()) ZS_LOG_ERROR("%s", line.c_str());
}

bool TextReader::Check(const std::string& resourceName, zs::DataErrors& errors) {
    // The caller's list may already hold errors from other checks, so only growth during this one
    // counts as a fault.
    const size_t before = errors.size();
    zs::DataReader r(errors);
    if (!r.Open(ResourcePath(resourceName), {'\t', false})) return false;
    // A local reader filled by ReadTable alone, so the check leaves Instance and numberOfLanguages
    // as they are.
    TextReader table;
    table.ReadTable(r);
    return errors.size() == before;
}

void TextReader::ReadTable(zs::DataReader& r) {
    allLanguages.clear();
    bool header = true;
    for (const zs::DataLine& l : r.lines()) {
        const auto& cells = l.words;
        if (header) {
            header = false;
            // Column 0 holds the keys, so languages start at cell 1: a header of key, English,
            // French makes English language 0 and French language 1.
            for (size_t c = 1; c < cells.size(); ++c) allLanguages.push_back({Upper(Trim(cells[c])), {}});
            continue;
        }
        const std::string key(Trim(cells[0]));
        if (key.empty()) {
            r.Error(l.number, "row", "has no key; skipped");
            continue;
        }
        // With three languages, a row of a key and two texts is reported. Its first two texts are
        // still stored, and the third language gets no entry for the key. Texts beyond the last
        // language are ignored.
        const size_t texts = cells.size() - 1;
        if (texts < allLanguages.size())
            r.Error(l.number, key,
                    "has " + std::to_string(texts) + " texts for " + std::to_string(allLanguages.size()) +
                        " languages; the missing ones show empty");
        for (size_t j = 0; j < allLanguages.size() && j < texts; ++j)
            allLanguages[j].keyValuePair.emplace(key, cells[j + 1]); // the first row of a key wins
    }
    // Still true only when there were no lines at all. The line number is raised to at least 1 so
    // that the report names a real line.
    if (header) r.Error(std::max(1, r.lastLine()), "header", "no header row; no languages");
}
} // namespace Localization
