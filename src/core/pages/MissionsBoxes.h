// The menu's two offer boxes (mission of the day, daily challenge), the reward pop-up of
// their grants, and the in-run panels that show a mission's count and the word's letters.
// The offers' rules live in missions/; these show the state and pass the taps on.
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class Engine;
class GameObject;
class UiText;
class UiImage;
} // namespace zs

namespace missions {
enum class BoxState;
} // namespace missions

// What both boxes share: the empty state, the offer and the apply / cancel button.
class OfferBox : public zs::Component {
public:
    zs::GameObject* messageBox = nullptr;
    zs::GameObject* parentContent = nullptr;
    zs::UiImage* imageButApplyCancel = nullptr;
    zs::UiText* textApplyCancel = nullptr;
    zs::Color colorApply = zs::Color::Hex(0x35c46a), colorCancel = zs::Color::Hex(0xe8503a);
    zs::UiText *textTitle = nullptr, *textInfo = nullptr, *textNote = nullptr, *textNoContent = nullptr;

    void HandleFailLoad();
    void ButtonCloseClick();
    bool EmptyShown() const;
    // An accepted offer shows at once (and is no longer fetched by itself); else one is fetched.
    void StartShowMessage(bool updateLanguages);
    // Apply takes the offer; cancel drops the accepted one and fetches another; on the
    // empty box the button closes it.
    void ButtonApplyCancelClick();
    virtual void UpdateLanguage() = 0;
    virtual void SetValueContent(const std::string& text) = 0;

protected:
    void ShowApply();
    void ShowCancel();
    void ShowContent();
    bool LabelIsCancel() const;
    void Texts(const char* title, const char* info, const char* note, const char* none, bool accepted);
    // What a fetch found: nothing, an offer (`offered`) or the accepted one.
    void ShowFetched(missions::BoxState state, const std::string& offered);
    // The box's own record and its steps in the offers' rules.
    virtual const std::string& AcceptedText() const = 0;
    virtual void ResumeAccepted() = 0; // the accepted offer shown again: no fetch of its own
    virtual void FetchOffer() = 0;
    virtual void AcceptOffer() = 0;
    virtual void CancelOffer() = 0;
    virtual void SaveAccepted() = 0;
};

class MissionsController : public OfferBox {
public:
    zs::UiImage *iconRequire = nullptr, *iconResult = nullptr;
    zs::UiText *numRequire = nullptr, *numResult = nullptr;
    void UpdateLanguage() override;
    void GetValueMissions();
    void SetValueContent(const std::string& text) override;
    void GetNewMissions();

private:
    const std::string& AcceptedText() const override;
    void ResumeAccepted() override;
    void FetchOffer() override { GetValueMissions(); }
    void AcceptOffer() override { GetNewMissions(); }
    void CancelOffer() override;
    void SaveAccepted() override;
};

class ChallengeController : public OfferBox {
public:
    static ChallengeController* Instance() { return instance_; }
    zs::UiText* textValueText = nullptr;
    zs::UiImage* iconResult = nullptr;
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }
    // Keeps the player's language: only the box's texts follow it.
    void UpdateLanguage() override;
    void GetValueChallenge();
    void SetValueContent(const std::string& text) override;
    void GetNewChallenge();

private:
    inline static ChallengeController* instance_ = nullptr;
    const std::string& AcceptedText() const override;
    void ResumeAccepted() override;
    void FetchOffer() override { GetValueChallenge(); }
    void AcceptOffer() override { GetNewChallenge(); }
    void CancelOffer() override;
    void SaveAccepted() override;
};

// The reward pop-up: shows the kind and amount a grant actually gave. Its claim returns
// the run to play only from the challenge's hold.
class DailyChallengePopup : public zs::Component {
public:
    std::vector<zs::GameObject*> allRewardIcons; // by reward code
    zs::UiText* rewardText = nullptr;
    int value = 0;
    void Show(int kind, int amount);
    void ClaimClick();
};

struct MissionsMenu {
    zs::GameObject* missionsPage = nullptr;
    MissionsController* missionsBox = nullptr;
    ChallengeController* challengeBox = nullptr;
    DailyChallengePopup* popup = nullptr;
};
// The two boxes, the pop-up, the in-run panels' contents and the menu's plain missions,
// mission-box and challenge buttons.
MissionsMenu BuildMissionsMenu(zs::Engine& e, zs::GameObject* menu, zs::GameObject* playUi);
