// An in-run consumable button: a head start or a score booster, with children "Icon",
// "Number" and, for the head start, "IconLock". Created at run start under the record's
// containButtonBuy; what a tap spends lives with the hoverboard and boosters.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class GameObject;
}

class ButtonItemBuy : public zs::Cloneable<ButtonItemBuy> {
public:
    std::string codeItem; // "headStart" or "scoreBooster"
    void ClickButton();
    void AddForeDown() {}
    void OnHeroWings();
    void CallWingsFlyAni();

    // A button under `parent` at local (0, y), showing `icon` and `count`.
    // Room for the buttons' animator states as their lists grow (1, 2, then 4 states),
    // so buttons rebuilt in a run (a mystery box's head start) take no fresh heap.
    static void WarmRoom();
    static zs::GameObject* Create(zs::GameObject* parent, const std::string& codeItem, const std::string& icon,
                                  int count, float y);
};
