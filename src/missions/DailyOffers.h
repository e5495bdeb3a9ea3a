// The mission of the day and the daily letter challenge as data: checking the service's
// replies (and the saved texts), preparing a run, the shared reward grant. The texts live
// in Modules (dataMissionsUse, dataChallengeUse ...); nothing here draws a page.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zs {
class Random;
}

namespace missions {

// Authored limits on what a reply may ask for (data/missions/limits.txt).
struct OfferLimits {
    int countMin = 1, countMax = 1000;                       // items to collect
    std::array<int, 5> amountMax{100000, 100, 20, 20, 20};   // by reward code
    int wordMin = 1, wordMax = 10;                           // letters the panel holds
};

// Reward codes of the grant (coins, keys, hoverboards, head starts, score boosters).
constexpr int kRewardKinds = 5;

struct MissionOffer {
    int item = 0;    // index into Modules::listMissions
    int count = 0;
    int reward = 0;
    int amount = 0;
};

struct ChallengeOffer {
    std::vector<std::string> letters;
    int reward = 0;
    int min = 0, max = 0;   // amount drawn in [min, max); max <= min gives min
};

// Splits UTF-8 text into one string per code point. False on a malformed sequence (a
// stray continuation byte, a truncated or overlong form, a surrogate, beyond U+10FFFF).
bool SplitCodePoints(std::string_view text, std::vector<std::string>& out);

// Leading and trailing white space and line ends removed.
std::string_view Trim(std::string_view text);

// The mission text "day;id;kind;count;reward;amount". False with `reason` when it is not
// usable: "null" or empty, not 6 fields, a field not in digits, a kind outside
// [0, itemKinds), a count or amount outside the limits, a reward code outside 0-4.
bool ParseMissionText(std::string_view text, int itemKinds, const OfferLimits& limits, MissionOffer& out,
                      std::string& reason);

// Whether a letter has a track model (the challenge needs one for every letter).
struct LetterModels {
    virtual ~LetterModels() = default;
    virtual bool HasLetter(const std::string& letter) const = 0;
};

// The challenge text "day;id;WORD;reward;min,max". The reward is a code 0-4 in digits or
// a reward word (Modules::IntChallengeBonus). False with `reason` when it is not usable.
bool ParseChallengeText(std::string_view text, const LetterModels& models, const OfferLimits& limits,
                        ChallengeOffer& out, std::string& reason);

// Coins of a grant: at least 100, rounded to the nearest hundred, halves to the even one.
int RoundCoins(int amount);

// What a grant actually gave (after rounding and caps); kind -1 when nothing.
struct Granted {
    int kind = -1;
    int amount = 0;
};
// Adds the reward to its Modules total (saturating, capped) and saves it.
Granted GrantReward(int code, int value);

// Preparing a run (every return to the menu and each acceptance).
void ResetMissions();
void ResetChallenge(zs::Random& random);

// Accepting a fetched offer: the fetched text becomes the accepted one and is saved.
void AcceptMission();
void AcceptChallenge(zs::Random& random);
// Dropping the accepted one (the box's cancel).
void CancelMission();
void CancelChallenge();

// Whether a reply may be offered: a completed text is not offered again the same day.
bool OfferableMission(const std::string& text);
bool OfferableChallenge(const std::string& text);

// Saved accepted texts that fail the reply checks are dropped at start (logged, saved).
void DropBadSavedOffers(int itemKinds, const LetterModels& models, const OfferLimits& limits);

} // namespace missions
