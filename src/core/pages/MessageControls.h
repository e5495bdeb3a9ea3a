// The controls dialog, opened from the settings: each move's keys and controller buttons.
// A cell waits for the next key (or button) and gives it to the move; a name another move
// already has is refused with a message, and nothing changes. What is kept is written to
// the desktop settings file (key_up, pad_hoverboard, ...), so the next start has it too.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/pages/MessageTexts.h"
#include "engine/Component.h"
#include "engine/Controls.h"

namespace zs {
class GameObject;
class UiText;
} // namespace zs

class MessageControls : public zs::Component {
public:
    inline static MessageControls* Instance = nullptr;
    static constexpr int kMoves = static_cast<int>(zs::Move::Count);

    zs::UiText* textTitle = nullptr;
    zs::UiText* textMessage = nullptr; // waiting, kept, or why a name was refused
    std::array<zs::UiText*, kMoves> captions{}, keyLabels{}, padLabels{};

    static MessageControls* Build(zs::GameObject* parent);
    // Shows the dialog over whatever opened it; `onClose` runs when it closes.
    void Open(std::function<void()> onClose = nullptr);
    // A cell was pressed: the next press of that device goes to the move.
    void StartWaiting(zs::Move m, zs::Device d);
    // Gives `name` to the move waited for: true when kept; false (and the message says
    // why) when another move has it.
    bool Assign(const std::string& name);
    void ButtonClose();
    void HideMessage();
    bool IsShown() const;
    bool waiting() const { return waiting_; }

    void Update(float dt) override;
    bool Call(std::string_view method) override;
    void OnDestroy() override;
    LanguageSubscription languageSubscription;

private:
    void ShowTexts();
    bool waiting_ = false;
    zs::Move move_ = zs::Move::Up;
    zs::Device device_ = zs::Device::Keyboard;
    uint64_t seenPress_ = 0;
    std::function<void()> onClose_;
};

// A move as the dialog names it: arrows for the four ways, the board and back in words.
std::string MoveCaption(zs::Move m, int languageIndex);
