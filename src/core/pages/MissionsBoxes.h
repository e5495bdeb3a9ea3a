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

protected:
    void ShowApply();
    void ShowCancel();
    void ShowContent();
    bool LabelIsCancel() const;
    void Texts(const char* title, const char* info, const char* note, const char* none, bool accepted);
    virtual void SaveAccepted() = 0;
};

class MissionsController : public OfferBox {
public:
    zs::UiImage *iconRequire = nullptr, *iconResult = nullptr;
    zs::UiText *numRequire = nullptr, *numResult = nullptr;
    void StartShowMessage(bool updateLanguages);
    void UpdateLanguage();
    void GetValueMissions();
    void SetValueContent(const std::string& text);
    void GetNewMissions();
    void ButtonApplyCancelClick();

private:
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
    void StartShowMessage(bool updateLanguages);
    // Keeps the player's language: only the box's texts follow it.
    void UpdateLanguage();
    void GetValueChallenge();
    void SetValueContent(const std::string& text);
    void GetNewChallenge();
    void ButtonApplyCancelClick();

private:
    inline static ChallengeController* instance_ = nullptr;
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
