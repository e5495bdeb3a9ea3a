// The menu's free-hoverboard and free-key boxes: a cooldown since the last claim, then a
// claim through a rewarded video whose success grants one to two boards (or a key).
// A clock set back before the last claim forfeits the total of the box.
#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"

namespace zs {
class Engine;
class GameObject;
class UiImage;
class UiText;
} // namespace zs

class CooldownBox : public zs::Component {
public:
    int secondsCooldown = 15;
    zs::UiImage* runProgress = nullptr;
    zs::UiText* textNumMenu = nullptr;
    zs::GameObject* messageBox = nullptr;
    bool allowClick = false;
    zs::UiText *textTitle = nullptr, *textInfo = nullptr, *textStatus = nullptr;

    void ShowMessageBox();
    void UpdateTime();
    void ButtonCloseClick();
    void ButtonViewAdsClick();
    void CallReward(bool obj);

    // The rewarded-video route: plays a video and reports whether it was watched to the end
    // (false also when there was none to show). The game installs it at start-up.
    using RewardRoute = std::function<void(const std::string& placement, std::function<void(bool)> done)>;
    inline static RewardRoute rewardRoute;

    bool Call(std::string_view method) override;
    void HideBox(); // after the closing trigger has played

protected:
    virtual const char* SavedMoment() const = 0;   // "GetSkis" / "GetKey"
    virtual const char* ClaimedItem() const = 0;   // "Skis" / "Key"
    virtual int& Total() const = 0;                // reset when the clock went back
    virtual void SaveTotal() const = 0;
    virtual const std::string& TitleText() const = 0;
    virtual const std::string& InfoText() const = 0;
};

class CooldownSkis : public CooldownBox {
protected:
    const char* SavedMoment() const override { return "GetSkis"; }
    const char* ClaimedItem() const override { return "Skis"; }
    int& Total() const override;
    void SaveTotal() const override;
    const std::string& TitleText() const override;
    const std::string& InfoText() const override;
};

class CooldownKey : public CooldownBox {
protected:
    const char* SavedMoment() const override { return "GetKey"; }
    const char* ClaimedItem() const override { return "Key"; }
    int& Total() const override;
    void SaveTotal() const override;
    const std::string& TitleText() const override;
    const std::string& InfoText() const override;
};

// The two boxes on their own canvas over the menu, opened by a "+" button on the menu's key
// and board counters. Nothing is built when the menu has no such counters.
void BuildFreeBoxes(zs::Engine& e);
