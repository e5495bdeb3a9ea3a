/*
 * Owns the missions at run time: it loads the content, turns it into inactive models, publishes
 * those through Modules and runs the two offer fetches. Start loads and then calls Build, which
 * has to finish before models are looked up or offers fetched, because it creates both the models
 * and the fetch components. Replies pass through the Apply functions, which use the loaded limits
 * and models, before the caller's callback gets the new box state.
 */
#include "missions/MissionsSystem.h"

#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "persistence/GameData.h"

namespace missions {

// random_ is declared before list_, so it is already constructed when list_ receives it; keep that
// order in the class. The hooks give the list its way to save, pay coins and show the toast.
MissionsSystem::MissionsSystem(zs::Engine& engine, GameData& record, uint64_t seed)
    : engine_(engine), random_(seed ^ 0x6d697373696f6e73ULL), list_(record, random_) {
    instance_ = this;
    list_.saveRecord = [] { GameDataHandler::Instance().Save(); };
    list_.payCoins = [](int coins) {
        Modules::totalCoin = SaturatingAdd(Modules::totalCoin, coins);
        Modules::SaveCoin();
    };
    list_.achieved = [](int) {
        if (auto& toast = Services::Get().pages.missionAchieved) toast();
    };
}

// The instance is cleared only if it is still this one, so a system built later keeps its place.
// The Modules lists hold pointers to this system's models and are emptied with it.
MissionsSystem::~MissionsSystem() {
    if (instance_ == this) instance_ = nullptr;
    Modules::listMissions.clear();
    Modules::listChallenge.clear();
}

// Bad content returns before Build, so neither this system nor the Modules lists change.
bool MissionsSystem::Start(const std::string& dir, std::string& error) {
    MissionsContent content;
    if (!LoadMissionsContent(dir, content, error)) return false;
    Build(std::move(content));
    return true;
}

void MissionsSystem::Build(MissionsContent content) {
    content_ = std::move(content);
    // The holder is switched off before models are put under it, so they serve as templates and do
    // not appear in the scene themselves.
    holder_ = engine_.CreateObject("MissionModels");
    holder_->SetActive(false);
    Modules::listMissions.clear();
    for (const ItemKind& kind : content_.items) {
        // itemModels_ and listMissions grow together, so one item index serves both.
        itemModels_.push_back(BuildItemModel(engine_, kind, holder_));
        Modules::listMissions.push_back({kind.name, kind.icon, itemModels_.back()});
    }
    Modules::listChallenge.clear();
    // Each letter gives two listChallenge entries with one model, while letterModels_ stores just
    // the capital. The lower-case form is computed from the first character, 'C' - 'A' + 'a' =
    // 'c', so the content must hold a non-empty capital.
    for (const LetterShape& letter : content_.letters) {
        zs::GameObject* model = BuildLetterModel(engine_, letter, content_.letterColor, holder_);
        letterModels_[letter.letter] = model;
        Modules::listChallenge.push_back({letter.letter, model});
        // Lower case shares the capital's model.
        Modules::listChallenge.push_back({std::string(1, static_cast<char>(letter.letter[0] - 'A' + 'a')), model});
    }
    zs::GameObject* fetches = engine_.CreateObject("MissionFetches");
    // One component per box, since each OfferFetch allows a single request at a time; a pending
    // mission request does not hold up the challenge.
    missionFetch_ = fetches->AddComponent<OfferFetch>();
    challengeFetch_ = fetches->AddComponent<OfferFetch>();
    for (OfferFetch* f : {missionFetch_, challengeFetch_}) {
        f->requestTime = content_.requestTime;
        f->maxTime = content_.maxTime;
    }
    Modules::requestTime = content_.requestTime;
    Modules::maxTime = content_.maxTime;
    // Runs after the letter loop because the saved challenge is checked against this object's
    // letter models. CheckMissions follows only when RepairLoaded returns false.
    DropBadSavedOffers(itemKinds(), *this, content_.limits);
    // A set is active from the first run on (the page only shows it).
    if (!list_.RepairLoaded()) list_.CheckMissions();
    ZS_LOG_INFO("missions: %d item kinds, %d letters", itemKinds(), static_cast<int>(content_.letters.size()));
}

zs::GameObject* MissionsSystem::LetterModel(const std::string& letter) const {
    auto it = letterModels_.find(LetterKey(letter));
    return it == letterModels_.end() ? nullptr : it->second;
}

zs::GameObject* MissionsSystem::ItemModel(int index) const {
    return index >= 0 && index < itemKinds() ? itemModels_[static_cast<size_t>(index)] : nullptr;
}

// The callback is stored before Fetch is called. If a request is already under way, its reply goes
// to this newer callback and the earlier one is dropped.
void MissionsSystem::FetchMission(std::function<void(BoxState, const MissionOffer&)> done) {
    missionDone_ = std::move(done);
    missionFetch_->Fetch(Modules::linkGetMissions, "MissionsVorn", [this](const zs::WebRequest& r) {
        // Taken out first: `done` may ask again, which sets the next one.
        auto done = std::move(missionDone_);
        missionDone_ = nullptr;
        // Stays default-constructed when a mission is already in use, since the reply is then not
        // parsed; the callback gets Accepted with a blank offer.
        MissionOffer offer;
        // A mission accepted meanwhile (another box, a start with a saved one) stays.
        const BoxState state = Modules::dataMissionsUse.empty()
                                   ? ApplyMissionReply(r, itemKinds(), content_.limits, offer)
                                   : BoxState::Accepted;
        if (done) done(state, offer);
    });
}

void MissionsSystem::FetchChallenge(std::function<void(BoxState, const ChallengeOffer&)> done) {
    challengeDone_ = std::move(done);
    challengeFetch_->Fetch(Modules::linkGetChallenge, "ChallengeVorn", [this](const zs::WebRequest& r) {
        auto done = std::move(challengeDone_);
        challengeDone_ = nullptr;
        ChallengeOffer offer;
        const BoxState state = Modules::dataChallengeUse.empty()
                                   ? ApplyChallengeReply(r, *this, content_.limits, random_, offer)
                                   : BoxState::Accepted;
        if (done) done(state, offer);
    });
}

} // namespace missions
