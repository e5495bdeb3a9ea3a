// The timer panel of one running power-up, under Modules::containMesItems. A timed power-up
// lives exactly as long as its panel: the panel counts whole physics steps and, when it
// closes, ends the power-up it times (unless the run is over). Panels stack in slots: even
// slots on the left, odd on the right; the slot rule is in Modules::SetPanelShowItem. What
// the end of the power-up is, the panel's opener gives it (ItemTimerEnds).
#pragma once
#include <vector>

#include "core/state/Enums.h"
#include "core/state/Modules.h"
#include "engine/Component.h"

namespace zs {
class UiImage;
class UiText;
} // namespace zs

class PanelShowUseItem : public zs::Component {
public:
    int numberSlot = 0;
    TypeItems codeItemNow = TypeItems::sneaker;
    FloatPair timeUseItem{5, 10};
    int totalTime = 0;      // duration in physics steps
    int runTimeCool = 0;    // steps counted so far
    zs::UiImage* imgProgressBar = nullptr; // child "RunTime"
    bool handleContent = true;              // closing also ends the power-up
    bool closing = false;                   // "TriClose" fired, DestroyPanel pending
    ItemTimerEnds ends;                     // what its close does to the power-up

    // Restarts the timer with a new duration drawn from `range` (whole seconds).
    void ResetTime(FloatPair range);
    // Closes the panel at its next step; with `handle` the power-up ends with it.
    void RemovePanel(bool handle);
    void SetClosePanel();
    void DestroyPanel();

    void Start() override;
    void FixedUpdate(float dt) override;
    void OnDestroy() override;
    bool Call(std::string_view method) override;

    // Panels of the run, oldest first (destroyed ones leave the list at once).
    static const std::vector<PanelShowUseItem*>& Live();
    static PanelShowUseItem* Find(TypeItems codeItem); // a panel not yet closing, or null
    // A power-up of `type` is timed: its panel is open (or closing); in a scene without any
    // panel and without the in-run interface, the power-up's flag stands in.
    static bool Times(TypeItems type);
    // Vertical place of a slot in the stack: the slot arithmetic decides left or right,
    // the stack puts higher slots further down.
    static float SlotY(int slot);
    // Where a new panel goes, given the slots in use and whether consumables are owned.
    static int ChooseSlot(const std::vector<int>& used, bool ownsConsumables);
};
