/*
 * Turns the text of daily missions and challenges into offers, and accepted offers into the
 * running state in Modules. The Parse functions check a semicolon-separated text strictly and give
 * a reason when they refuse it. Accepting copies the new text over the one in use, saves it, and
 * has ResetMissions or ResetChallenge read the fields from it; cancelling clears it. GrantReward
 * pays a reward code into its counter. DropBadSavedOffers runs the strict parsers over saved texts
 * and cancels those that fail.
 */
#include "missions/DailyOffers.h"

#include <algorithm>
#include <climits>

#include "core/state/Modules.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "missions/MissionList.h"

namespace missions {
namespace {
// The pieces are views into text, so the string behind it must outlive them. Empty pieces are
// kept: "a;;b" gives three fields and an empty text gives one, which lets callers rely on the
// exact field count.
std::vector<std::string_view> Fields(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

// Decimal digits only, at most 9 of them (no sign, no overflow).
bool Digits(std::string_view s, int& v) {
    // On false v may hold part of the number ("12a" leaves 12), so use it only after true.
    if (s.empty() || s.size() > 9) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

bool Usable(std::string_view text, std::string& reason) {
    if (text.empty()) {
        reason = "empty reply";
        return false;
    }
    if (text == "null") {
        reason = "reply is null";
        return false;
    }
    return true;
}

// A challenge reward: a code 0-4 in digits, or a reward word.
bool RewardCode(std::string_view s, int& code) {
    if (s.empty()) return false;
    // Digits decide first: "3" is code 3, while "7" is refused here and not looked up as a word.
    if (Digits(s, code)) return code >= 0 && code < kRewardKinds;
    code = Modules::IntChallengeBonus(std::string(s));
    return true;
}

void CapAddTo(int& total, int add, int cap) {
    // A total already above the cap is left as it is; the min below would otherwise lower it.
    if (total >= cap) return;
    total = std::min(SaturatingAdd(total, add), cap);
}
} // namespace

std::string_view Trim(std::string_view t) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!t.empty() && space(t.front())) t.remove_prefix(1);
    while (!t.empty() && space(t.back())) t.remove_suffix(1);
    return t;
}

// Splits text into one string per code point, each still in UTF-8. On false, out may hold the
// letters read before the bad byte.
bool SplitCodePoints(std::string_view text, std::vector<std::string>& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        size_t len = 0;
        uint32_t cp = 0;
        // The high bits of the first byte give the length and its low bits start the value. The
        // bytes 0xC3 0xA9 give 3, then 3 × 64 + 0x29 = 0xE9.
        if (b0 < 0x80) len = 1, cp = b0;
        else if ((b0 & 0xE0) == 0xC0) len = 2, cp = b0 & 0x1F;
        else if ((b0 & 0xF0) == 0xE0) len = 3, cp = b0 & 0x0F;
        else if ((b0 & 0xF8) == 0xF0) len = 4, cp = b0 & 0x07;
        else return false;
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + len > text.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        static constexpr uint32_t kMinOf[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses values written with more bytes than they need, such as 0xC0 0x80 for 0, as well
        // as surrogates and values past the end of Unicode.
        if (cp < kMinOf[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.emplace_back(text.substr(i, len));
        i += len;
    }
    return true;
}

// Fields 2 to 5 are item kind, count, reward kind and amount; fields 0 and 1 must be there but are
// not examined. The offer is built in a local and copied at the end, so a refused text leaves out
// unchanged.
bool ParseMissionText(std::string_view text, int itemKinds, const OfferLimits& limits, MissionOffer& out,
                      std::string& reason) {
    text = Trim(text);
    if (!Usable(text, reason)) return false;
    const auto f = Fields(text, ';');
    if (f.size() != 6) {
        reason = std::to_string(f.size()) + " fields, 6 expected";
        return false;
    }
    MissionOffer m;
    if (!Digits(f[2], m.item) || m.item >= itemKinds) {
        reason = "item kind '" + std::string(f[2]) + "' unknown";
        return false;
    }
    if (!Digits(f[3], m.count) || m.count < limits.countMin || m.count > limits.countMax) {
        reason = "count '" + std::string(f[3]) + "' outside " + std::to_string(limits.countMin) + "-" +
                 std::to_string(limits.countMax);
        return false;
    }
    if (!Digits(f[4], m.reward) || m.reward >= kRewardKinds) {
        reason = "reward kind '" + std::string(f[4]) + "' unknown";
        return false;
    }
    // The reward kind is checked just above, since it picks the limit from the table here.
    const int maxAmount = limits.amountMax[static_cast<size_t>(m.reward)];
    if (!Digits(f[5], m.amount) || m.amount < 1 || m.amount > maxAmount) {
        reason = "amount '" + std::string(f[5]) + "' outside 1-" + std::to_string(maxAmount);
        return false;
    }
    out = m;
    return true;
}

bool ParseChallengeText(std::string_view text, const LetterModels& models, const OfferLimits& limits,
                        ChallengeOffer& out, std::string& reason) {
    text = Trim(text);
    if (!Usable(text, reason)) return false;
    const auto f = Fields(text, ';');
    if (f.size() != 5) {
        reason = std::to_string(f.size()) + " fields, 5 expected";
        return false;
    }
    ChallengeOffer c;
    if (!SplitCodePoints(f[2], c.letters)) {
        reason = "word is not valid UTF-8";
        return false;
    }
    // Counted in code points, not bytes, so an accented letter stored as two bytes takes one
    // place.
    const int n = static_cast<int>(c.letters.size());
    if (n < limits.wordMin || n > limits.wordMax) {
        reason = "word of " + std::to_string(n) + " letters, the panel holds " + std::to_string(limits.wordMin) +
                 "-" + std::to_string(limits.wordMax);
        return false;
    }
    for (const std::string& letter : c.letters)
        if (!models.HasLetter(letter)) {
            reason = "letter '" + letter + "' has no model";
            return false;
        }
    if (!RewardCode(f[3], c.reward)) {
        reason = "reward '" + std::string(f[3]) + "' unknown";
        return false;
    }
    const auto range = Fields(f[4], ',');
    if (range.size() != 2 || !Digits(range[0], c.min) || !Digits(range[1], c.max)) {
        reason = "reward range '" + std::string(f[4]) + "' is not min,max in digits";
        return false;
    }
    // A reversed range collapses to its first number: "500,100" becomes 500 to 500. From here min
    // is not above max, so testing min against 1 and max against the limit covers both ends.
    if (c.max <= c.min) c.max = c.min;
    const int maxAmount = limits.amountMax[static_cast<size_t>(c.reward)];
    if (c.min < 1 || c.max > maxAmount) {
        reason = "reward range '" + std::string(f[4]) + "' outside 1-" + std::to_string(maxAmount);
        return false;
    }
    out = std::move(c);
    return true;
}

int RoundCoins(int amount) {
    const int v = std::max(amount, 100);
    int q = v / 100;
    const int r = v % 100;
    // A remainder of exactly 50 goes up only from an odd hundred: 250 gives 200 and 350 gives 400.
    // The floor of 100 above makes 30 into 100.
    if (r > 50 || (r == 50 && (q % 2) == 1)) ++q;
    return q > INT_MAX / 100 ? INT_MAX / 100 * 100 : q * 100;
}

Granted GrantReward(int code, int value) {
    // Each known code reports the difference between the total after and before, so the caller
    // learns what was really added. With 8 held, a cap of 10 and a value of 5, that is 2.
    Granted g;
    switch (code) {
    case 0: {
        const int before = Modules::totalCoin;
        Modules::totalCoin = SaturatingAdd(Modules::totalCoin, RoundCoins(value));
        Modules::SaveCoin();
        g = {0, Modules::totalCoin - before};
        break;
    }
    case 1: {
        const int before = Modules::totalKey;
        // A negative value counts as 0, so a reward cannot take keys away.
        Modules::totalKey = SaturatingAdd(Modules::totalKey, std::max(value, 0));
        Modules::SaveKey();
        g = {1, Modules::totalKey - before};
        break;
    }
    case 2: {
        const int before = Modules::totalSkis;
        CapAddTo(Modules::totalSkis, std::max(value, 0), Modules::maxHoverboard);
        Modules::SaveSkis();
        g = {2, Modules::totalSkis - before};
        break;
    }
    case 3: {
        const int before = Modules::totalHeadStart;
        CapAddTo(Modules::totalHeadStart, std::max(value, 0), Modules::maxHeadstart);
        Modules::SaveHeadStart();
        g = {3, Modules::totalHeadStart - before};
        break;
    }
    case 4: {
        const int before = Modules::totalScoreBooster;
        CapAddTo(Modules::totalScoreBooster, std::max(value, 0), Modules::maxScorebooster);
        Modules::SaveScoreBooster();
        g = {4, Modules::totalScoreBooster - before};
        break;
    }
    default: ZS_LOG_WARN("reward code %d grants nothing", code); break;
    }
    return g;
}

// Starts the mission in use from its saved text: "a;b;2;30;0;500" asks for 30 of item 2 and pays
// 500 of reward 0. Limits are not checked here, only the form.
void ResetMissions() {
    if (Modules::dataMissionsUse.empty()) return;
    const auto f = Fields(Trim(Modules::dataMissionsUse), ';');
    if (f.size() != 6) return;
    int v[4] = {};
    // The four numbers are collected before Modules is touched, so a bad field leaves the earlier
    // mission state whole.
    for (int i = 0; i < 4; ++i)
        if (!Digits(f[static_cast<size_t>(i + 2)], v[i])) return;
    Modules::indexItemMissions = v[0];
    Modules::totalItemMissions = v[1];
    Modules::indexBonusMissions = v[2];
    Modules::totalBonusMissions = v[3];
    Modules::runItemMissions = 0;
}

void ResetChallenge(zs::Random& random) {
    if (Modules::dataChallengeUse.empty()) return;
    const auto f = Fields(Trim(Modules::dataChallengeUse), ';');
    // Cleared before the text is checked, so a malformed challenge leaves both letter lists empty.
    Modules::listTextColect.clear();
    if (f.size() != 5 || !SplitCodePoints(f[2], Modules::listTextRequire)) {
        Modules::listTextRequire.clear();
        return;
    }
    Modules::listTextColect.reserve(Modules::listTextRequire.size());
    int code = 0;
    // Falls back to reward 0 when the code cannot be read.
    Modules::indexBonusChallenge = RewardCode(f[3], code) ? code : 0;
    const auto range = Fields(f[4], ',');
    int lo = 0, hi = 0;
    if (range.size() == 2 && Digits(range[0], lo) && Digits(range[1], hi)) {
        // The amount is drawn once per reset and kept in both fields, so a new reset of the same
        // challenge may give another amount.
        Modules::totalBonusChallenge = random.Range(lo, hi); // an empty range gives lo
    } else {
        Modules::totalBonusChallenge = 0;
    }
    Modules::currentDailyChallengeReward = Modules::totalBonusChallenge;
}

void AcceptMission() {
    // The copy has to come first, because both the save and the reset work from the text in use.
    Modules::dataMissionsUse = Modules::dataMissionsNew;
    Modules::SaveDataMissions();
    ResetMissions();
    Modules::autoGetMissions = false;
}

void AcceptChallenge(zs::Random& random) {
    Modules::dataChallengeUse = Modules::dataChallengeNew;
    Modules::SaveDataChallenge();
    ResetChallenge(random);
    Modules::autoGetChallenge = false;
}

void CancelMission() {
    // An empty text means no mission, and ResetMissions returns at once on it. The item and bonus
    // fields keep their last values.
    Modules::dataMissionsUse.clear();
    Modules::SaveDataMissions();
}

void CancelChallenge() {
    Modules::dataChallengeUse.clear();
    // The letter lists are emptied here because ResetChallenge returns on an empty text before it
    // would clear them.
    Modules::listTextRequire.clear();
    Modules::listTextColect.clear();
    Modules::SaveDataChallenge();
}

bool OfferableMission(const std::string& text) {
    // Compared without outer white space, so a trailing line break does not make an old offer look
    // new. The newMissions flag lets even the same text through.
    return Modules::newMissions || Trim(text) != Trim(Modules::dataMissionsOld);
}
bool OfferableChallenge(const std::string& text) {
    return Modules::newChallenge || Trim(text) != Trim(Modules::dataChallengeOld);
}

// Belongs before the Reset functions, which check the form of a saved text but not its limits. The
// parsed offers are thrown away, as only the verdict and the reason matter.
void DropBadSavedOffers(int itemKinds, const LetterModels& models, const OfferLimits& limits) {
    std::string reason;
    MissionOffer m;
    if (!Modules::dataMissionsUse.empty() &&
        !ParseMissionText(Modules::dataMissionsUse, itemKinds, limits, m, reason)) {
        ZS_LOG_WARN("SaveDataMissions: saved mission dropped: %s", reason.c_str());
        CancelMission();
    }
    ChallengeOffer c;
    if (!Modules::dataChallengeUse.empty() &&
        !ParseChallengeText(Modules::dataChallengeUse, models, limits, c, reason)) {
        ZS_LOG_WARN("SaveDataChallenge: saved challenge dropped: %s", reason.c_str());
        CancelChallenge();
    }
}

} // namespace missions
