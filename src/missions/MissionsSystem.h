// The missions feature as the game holds it: the authored content, the track models of the
// mission items and letters, the mission list over the saved record, the two fetches of the
// day's offers and the random stream of the missions' draws (its own, so drawing a set or a
// reward amount never shifts the run's sequence). Built once where the game is assembled.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "missions/DailyOffers.h"
#include "missions/MissionList.h"
#include "missions/MissionsContent.h"
#include "missions/OfferFetch.h"

struct GameData;
namespace zs {
class Engine;
class GameObject;
} // namespace zs

namespace missions {

class MissionsSystem final : public LetterModels {
public:
    // The one the game built (null before and in tests that build none).
    static MissionsSystem* Instance() { return instance_; }

    MissionsSystem(zs::Engine& engine, GameData& record, uint64_t seed);
    ~MissionsSystem() override;
    MissionsSystem(const MissionsSystem&) = delete;
    MissionsSystem& operator=(const MissionsSystem&) = delete;

    // Loads data/missions, builds the models, fills Modules::listMissions/listChallenge,
    // drops saved offers that fail the reply checks and redraws a damaged saved set.
    // False with `error` ("file:line: entry: reason") on bad content.
    bool Start(const std::string& dir, std::string& error);
    // The same with content already loaded (and checked).
    void Build(MissionsContent content);

    MissionList& list() { return list_; }
    const MissionsContent& content() const { return content_; }
    zs::Random& random() { return random_; }
    OfferFetch& missionFetch() { return *missionFetch_; }
    OfferFetch& challengeFetch() { return *challengeFetch_; }
    int itemKinds() const { return static_cast<int>(content_.items.size()); }

    bool HasLetter(const std::string& letter) const override { return LetterModel(letter) != nullptr; }
    zs::GameObject* LetterModel(const std::string& letter) const;
    zs::GameObject* ItemModel(int index) const;
    const KindTexts& Kind(int kind) const { return content_.kinds[static_cast<size_t>(kind)]; }

    // Fetches with the box's reply check; `done` receives the box's new state. A second ask
    // while one is under way replaces the waiting `done`, as OfferFetch does.
    void FetchMission(std::function<void(BoxState, const MissionOffer&)> done);
    void FetchChallenge(std::function<void(BoxState, const ChallengeOffer&)> done);

private:
    inline static MissionsSystem* instance_ = nullptr;
    zs::Engine& engine_;
    zs::Random random_;
    MissionList list_;
    MissionsContent content_;
    zs::GameObject* holder_ = nullptr;
    std::vector<zs::GameObject*> itemModels_;
    std::map<std::string, zs::GameObject*> letterModels_;
    OfferFetch* missionFetch_ = nullptr;
    OfferFetch* challengeFetch_ = nullptr;
    // Held here, so the fetch's own callback needs only `this` (no copy of it each time).
    std::function<void(BoxState, const MissionOffer&)> missionDone_;
    std::function<void(BoxState, const ChallengeOffer&)> challengeDone_;
};

} // namespace missions
