// The mystery box's draw and its one grant: a reward kind by weight (coins 40, keys 20,
// hoverboards 15, headstarts 15, score boosters 10 of 100), an amount from the kind's range,
// and a claim that pays once per box, plain or doubled.
#pragma once
#include <array>
#include <string>

namespace zs {
class Random;
}

namespace meta {

constexpr int kBoxRewardKinds = 5;
struct BoxRange {
    float low = 1, high = 1;
};
using BoxRanges = std::array<BoxRange, kBoxRewardKinds>;

// The kind for a draw r of 0 … 99.
int BoxKindFor(int r);
// Nearest integer, a half to the even one.
int RoundHalfEven(double v);
// Coins are at least 100 and a multiple of 100 (a half to the even multiple).
int BoxCoins(int amount);

struct BoxReward {
    int kind = 0;
    int amount = 0;
    std::string mark; // "x" between amount and name for the item kinds, "" for coins and keys
};
BoxReward DrawBoxReward(zs::Random& rng, const BoxRanges& ranges);

// Adds the reward (twice over when doubled) to its counter, cut at the counter's cap, and
// saves it. Returns the toast text ("300 Coins Added Successfully").
std::string GrantBoxReward(const BoxReward& reward, bool doubled);

// One box on the page: waiting → opening → revealed → claimed. A claim pays only while the
// box is revealed and not yet claimed, so a late or repeated video pays nothing.
class BoxTurn {
public:
    enum class Phase { Waiting, Opening, Revealed, Claimed };
    Phase phase() const { return phase_; }
    const BoxReward& reward() const { return reward_; }
    void Next() { phase_ = Phase::Waiting; }
    bool Open();                  // Waiting → Opening; false otherwise
    void Reveal(const BoxReward& r); // Opening → Revealed
    // Pays and moves to Claimed; false (nothing paid) unless revealed and unclaimed.
    bool Claim(bool doubled, std::string* toast = nullptr);

private:
    Phase phase_ = Phase::Waiting;
    BoxReward reward_;
};

} // namespace meta
