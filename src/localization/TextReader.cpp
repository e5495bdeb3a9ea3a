#include "localization/TextReader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "core/state/Settings.h"
#include "engine/Log.h"

namespace Localization {
namespace {
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return cells;
        start = tab + 1;
    }
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string Upper(std::string_view s) {
    std::string out(s);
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
    if (Instance == this) {
        Instance = nullptr;
        numberOfLanguages = 0;
    }
}

std::string TextReader::ResourcePath(const std::string& resourceName) {
    const std::string& content = GameSettings::Get().contentDir;
    const std::string dir = content.empty() ? std::string(ZANTHOR_DATA_DIR) : content;
    return dir + "/" + resourceName + ".tsv";
}

bool TextReader::Load(const std::string& resourceName) {
    const std::string path = ResourcePath(resourceName);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        allLanguages.clear();
        if (Instance == this) numberOfLanguages = 0;
        ZS_LOG_ERROR("TextReader: cannot read %s; the shared pages show no texts", path.c_str());
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    LoadText(ss.str(), path);
    return true;
}

void TextReader::LoadText(std::string_view text, std::string_view source) {
    allLanguages.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // a byte-order mark from an editor
    int lineNo = 0;
    bool header = true;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t lf = text.find('\n', start);
        std::string_view line = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        start = lf == std::string_view::npos ? text.size() + 1 : lf + 1;
        ++lineNo;
        // Files saved on Windows end their lines with CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (Trim(line).empty()) continue; // blank lines (a final one above all) carry nothing
        const auto cells = SplitTabs(line);
        if (header) {
            header = false;
            for (size_t c = 1; c < cells.size(); ++c) allLanguages.push_back({Upper(Trim(cells[c])), {}});
            continue;
        }
        const std::string key(Trim(cells[0]));
        if (key.empty()) {
            ZS_LOG_ERROR("%.*s:%d: a row without a key; skipped", static_cast<int>(source.size()), source.data(), lineNo);
            continue;
        }
        const size_t texts = cells.size() - 1;
        if (texts < allLanguages.size())
            ZS_LOG_ERROR("%.*s:%d: row '%s' has %zu texts for %zu languages; the missing ones show empty",
                         static_cast<int>(source.size()), source.data(), lineNo, key.c_str(), texts,
                         allLanguages.size());
        for (size_t j = 0; j < allLanguages.size() && j < texts; ++j)
            allLanguages[j].keyValuePair.emplace(key, std::string(cells[j + 1])); // the first row of a key wins
    }
    if (header) ZS_LOG_ERROR("%.*s: no header row; no languages", static_cast<int>(source.size()), source.data());
    if (Instance == this || !Instance) numberOfLanguages = static_cast<int>(allLanguages.size());
}
} // namespace Localization
