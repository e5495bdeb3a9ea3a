// What the reward features give, as authored text (data/rewards/): the spin wheel's eight
// sectors, the seven days of the daily bonus and the video milestones. Loading checks
// every line and names file, line and entry of the first fault; a wheel of other than
// eight sectors does not load.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace zs {
class DataErrors;
}

// Counters a reward adds to.
struct Grant {
    int coins = 0, keys = 0, boards = 0, headStarts = 0;
    bool Empty() const { return coins == 0 && keys == 0 && boards == 0 && headStarts == 0; }
    bool operator==(const Grant&) const = default;
};

struct WheelSector {
    Grant grant;
    std::string icon;  // prize icon drawn on the sector and in the pop-up
    std::string text;  // pop-up text
    std::string toast; // toast on the claim
};

struct BonusDay {
    Grant normal, doubled;
    bool scratchCard = false; // the day gives a scratch card instead (no double)
    std::string icon;
    std::string text, textDoubled;
};

struct Milestone {
    int id = 0;
    int max = 1; // rewarded videos needed
    Grant grant;
    std::string icon;
};

struct RewardContent {
    std::array<WheelSector, 8> sectors;
    std::string pointer = "top"; // where the fixed pointer reads the wheel
    float restAngle = 22.5f;     // the wheel's turn when the page opens
    std::array<BonusDay, 7> days;
    std::vector<Milestone> milestones;

    // The shipped tables (data/rewards/ as installed), used when nothing was loaded.
    static RewardContent Defaults();
    // The content in use: what Load read last, else the defaults.
    static const RewardContent& Get();
    // Reads wheel.txt, days.txt and milestones.txt of `dir` into Get(); false, with every
    // fault added to `faults` ("file:line: entry: reason"), and Get() unchanged otherwise.
    static bool Load(const std::string& dir, zs::DataErrors& faults);
    static std::string DefaultDir();
};

// What a grant gives in a language's own words ("500 Coins, 1 Key"; in 中文 "500 金币，1 钥匙"),
// each amount in its count form.
std::string GrantLabel(const Grant& grant, int language);
// The message once the grant is given: its label in the language's "added" sentence.
std::string GrantToast(const Grant& grant, int language);

// "coins 500 keys 2" -> Grant; false for an unknown word, a number out of 0..1000000, or nothing.
bool ParseGrant(const std::string& text, Grant& out, std::string& why);
