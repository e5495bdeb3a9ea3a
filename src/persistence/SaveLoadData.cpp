#include "persistence/SaveLoadData.h"

#include "core/state/Settings.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <set>

// The cipher's symbol table. Its order defines every enciphered copy already saved on a
// player's disk: it must NEVER change, or every guarded value reads as absent after an
// update. (Digits, lower-case letters, the capitals without 'Q', and "/-.,;".)
const std::array<char, 66> SaveLoadData::banKyTu = {
    'j', 'v', 'A', 'H', 'p', 'W', 'B', 'V', '8', 'D', 'c', 'w', 'z', 'O', 'P', '/', 'f',
    'n', 'Y', 'L', 'm', 's', '3', 'g', 'q', '1', 't', 'U', 'i', '0', 'X', '4', 'E', 'h',
    'k', 'K', 'M', '7', ';', 'J', 'T', 'r', '2', '5', 'I', 'e', 'Z', 'S', 'R', 'N', 'C',
    'l', 'a', 'G', '6', ',', 'F', '9', 'y', '-', 'u', 'd', 'x', 'b', 'o', '.',
};

std::string SaveLoadData::khoaBiMat = GameSettings::Get().initialCipherKey;

namespace {
constexpr int kN = 66;

struct IndexTable {
    std::array<signed char, 256> index{};
    IndexTable() {
        index.fill(-1);
        for (int i = 0; i < kN; ++i)
            index[static_cast<unsigned char>(SaveLoadData::banKyTu[i])] = static_cast<signed char>(i);
    }
};

const IndexTable& Table() {
    static const IndexTable t;
    return t;
}

zs::IKeyValueStore& Store() { return zs::Engine::Get().store(); }

// Guarded values whose failed check was logged already: one line per key.
std::set<std::string>& Logged() {
    static std::set<std::string> s;
    return s;
}
} // namespace

void SaveLoadData::ForgetLoggedFailures() { Logged().clear(); }

int SaveLoadData::IndexOf(char c) { return Table().index[static_cast<unsigned char>(c)]; }

void SaveLoadData::ResetKey() { khoaBiMat = GameSettings::Get().initialCipherKey; }

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
    const size_t n = chuoi.size();
    std::vector<int> p(n, 0);
    if (khoa.empty()) return p;
    // The key stretched (or cut) to the text's length; only its table symbols take a
    // position, so a key symbol outside the table shifts the later ones up and leaves
    // the tail at 0.
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        const int j = IndexOf(khoa[i % khoa.size()]);
        if (j >= 0) p[next++] = j;
    }
    return p;
}

// A character outside the table passes through unchanged in both directions, so any text
// survives the round trip; values made only of table symbols encipher as they always did.
namespace {
// ViTriPhanTuKhoa's positions one at a time, in order, without a list (a save in the
// middle of a run then costs no allocation).
struct KeyPositions {
    std::string_view key;
    size_t length; // the text's length: the stretched key has as many symbols
    size_t at = 0;
    int Next() {
        while (!key.empty() && at < length) {
            const int j = SaveLoadData::IndexOf(key[at++ % key.size()]);
            if (j >= 0) return j;
        }
        return 0;
    }
};
} // namespace

std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) {
    std::string out;
    MaHoaVigenereInto(banro, khoa, out);
    return out;
}

void SaveLoadData::MaHoaVigenereInto(std::string_view banro, std::string_view khoa, std::string& out) {
    KeyPositions p{khoa, banro.size()};
    out.clear();
    out.reserve(banro.size());
    for (size_t i = 0; i < banro.size(); ++i) {
        const int j = IndexOf(banro[i]);
        const int shift = p.Next();
        out += j < 0 ? banro[i] : banKyTu[(j + shift) % kN];
    }
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
    KeyPositions p{khoa, banma.size()};
    std::string out;
    out.reserve(banma.size());
    for (size_t i = 0; i < banma.size(); ++i) {
        const int j = IndexOf(banma[i]);
        const int shift = p.Next();
        if (j < 0) {
            out += banma[i];
            continue;
        }
        const int k = j - shift;
        out += banKyTu[k >= 0 ? k : k + kN];
    }
    return out;
}

void SaveLoadData::PutData(const std::string& varName, const std::string& data, bool MaHoa) {
    auto& store = Store();
    store.SetString(varName, data);
    if (MaHoa) {
        // Kept room: a save in a run builds no key or cipher text.
        static std::string copyKey, copy;
        copyKey.assign(varName).append("mh");
        MaHoaVigenereInto(data, khoaBiMat, copy);
        store.SetString(copyKey, copy);
    }
}

void SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool MaHoa) {
    PutData(varName, data, MaHoa);
    Store().Flush();
}

std::string SaveLoadData::LoadData(const std::string& varName, bool MaHoa) {
    auto& store = Store();
    const std::string plain = store.GetString(varName, "");
    if (!MaHoa) return plain;
    const std::string copy = store.GetString(varName + "mh", "");
    if (plain.empty() || copy.empty()) return "";
    if (GiaiMaVigenere(copy, khoaBiMat) == plain) return plain;
    // Read as absent, as an edited value must be; said once per key, so a lost value is
    // never lost without a word.
    if (Logged().insert(varName).second)
        ZS_LOG_WARN("saved value %s fails its check (edited, or saved under another install's key); using its default",
                    varName.c_str());
    return "";
}

void SaveLoadData::DeleteVar(const std::string& varName) {
    auto& store = Store();
    store.DeleteKey(varName);
    store.DeleteKey(varName + "mh");
    store.Flush();
}

void SaveLoadData::DeleteAllVar(const std::string& /*varName*/) {
    Store().DeleteAll();
    Store().Flush();
}
