// The service's authored content (server/content/): missions of the day, challenge words
// and rewards, the partner coupon and the two configuration records. Read and checked
// once at start; a bad entry is reported as "file:line: entry: reason".
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace zserver {

struct DayMission {
    std::string id;
    int kind = 0, count = 0, reward = 0, amount = 0;
};

struct ChallengeReward {
    std::string word;  // the reward word the game matches: coins, keys, hoverboards, wings, scorebooster
    int min = 0, max = 0;
};

struct Content {
    std::string folder;
    std::vector<DayMission> missions;
    std::vector<std::string> words;
    std::vector<ChallengeReward> challengeRewards;
    std::string couponJson, commonDataJson, baseDataJson;  // served as they stand once checked
    std::string assetsFolder;
};

struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Content LoadContent(const std::string& folder);

// The folder of content that ships with this build.
std::string DefaultContentFolder();

}  // namespace zserver
