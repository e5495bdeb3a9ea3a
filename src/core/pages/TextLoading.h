// The animated loading text of the leaderboard lists: the word followed by 0 to 3 dots,
// one more every second, wrapping back to none.
#pragma once
#include <string>

#include "engine/Component.h"

namespace zs {
class UiText;
}

class TextLoading : public zs::Cloneable<TextLoading> {
public:
    zs::UiText* textLoading = nullptr;  // the text on this object when unset
    std::string originText = "Loading"; // replaced by the localized word
    int numDots = 0;

    void CallStart();
    void UpdateText();
    void OnEnable() override { CallStart(); }
    void OnDisable() override { CancelInvoke("UpdateText"); }
    bool Call(std::string_view method) override;
};
