/*
 * Lets the player rebind moves from a table with one row per move and one cell per device. Tapping
 * a cell starts a wait, Update polls the input for a newer press, and Assign hands its name to the
 * input's Rebind and saves the result. The labels are read back from the input's controls by
 * ShowTexts, so the dialog keeps no bindings of its own. Closing runs in two steps: ButtonClose
 * starts the animation, and its end event reaches HideMessage, which runs the caller's callback.
 */
#include "core/pages/MessageControls.h"

#include "core/pages/MessageDialogs.h"
#include "core/pages/StackManager.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "util/UiFactory.h"

namespace {
constexpr const char* kStackId = "MessageControls";

// The language index goes through SafeLanguageIndex before it is used to index the text tables.
size_t Lang() { return static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage)); }

// The first two names; more are counted in the settings file, not on the button.
std::string Joined(const std::vector<std::string>& names, zs::Device d) {
    // Two names give "A, B"; three give the same two followed by an ellipsis. No names give an
    // empty label.
    std::string out;
    for (size_t i = 0; i < names.size() && i < 2; ++i) out += (out.empty() ? "" : ", ") + zs::Controls::Label(names[i], d);
    return names.size() > 2 ? out + " \u2026" : out;
}
} // namespace

std::string MoveCaption(zs::Move m, int languageIndex) {
    const size_t lang = static_cast<size_t>(Localization::SafeLanguageIndex(languageIndex));
    switch (m) {
    case zs::Move::Up: return "\u2191";
    case zs::Move::Down: return "\u2193";
    case zs::Move::Left: return "\u2190";
    case zs::Move::Right: return "\u2192";
    case zs::Move::Hoverboard: return AllLanguages::shopHoverboard[lang];
    default: return AllLanguages::menuMoveBack[lang];
    }
}

MessageControls* MessageControls::Build(zs::GameObject* parent) {
    using namespace dialog;
    zs::GameObject* root = ui::Stretch(parent, "MessageControls");
    auto* me = root->AddComponent<MessageControls>();
    Instance = me;
    AddOpenClose(root, "HideMessage");
    zs::GameObject* box = ShadeAndBox(root, {0, 0}, {480, 640});
    me->textTitle = ui::TextOf(ui::Text(box, "Title", "", {0, 280}, {380, 50}, 32, kGold));
    for (int i = 0; i < kMoves; ++i) {
        const auto m = static_cast<zs::Move>(i);
        // Rows go down by 70 from 170: row 0 is at 170, row 1 at 100, row 2 at 30. They are 60
        // high, which leaves a gap of 10.
        const float y = 170.0f - 70.0f * static_cast<float>(i);
        zs::GameObject* row = ui::Rect(box, std::string("Move_") + zs::Controls::MoveName(m), {0, y}, {440, 60});
        me->captions[i] = ui::TextOf(ui::Text(row, "Caption", "", {-175, 0}, {110, 50}, 22, zs::Color::White(), zs::TextAlign::Left));
        // Captures m by value, since the loop variable is gone by the time the button is tapped.
        zs::GameObject* k = ui::Button(row, "ButtonKey", "", {5, 0}, {210, 52}, kBlue, [me, m] { me->StartWaiting(m, zs::Device::Keyboard); });
        me->keyLabels[i] = ui::TextOf(ui::Text(k, "Value", "", {0, 0}, {200, 46}, 20));
        zs::GameObject* p = ui::Button(row, "ButtonPad", "", {172, 0}, {116, 52}, kBlue, [me, m] { me->StartWaiting(m, zs::Device::Controller); });
        me->padLabels[i] = ui::TextOf(ui::Text(p, "Value", "", {0, 0}, {110, 46}, 20));
    }
    me->textMessage = ui::TextOf(ui::Text(box, "Message", "", {0, -250}, {420, 56}, 20, kGold));
    ui::Button(box, "ButtonCloseMessage", "X", {210, 290}, {56, 56}, kOrange, [me] { me->ButtonClose(); });
    me->languageSubscription.Subscribe([me] {
        // A hidden dialog skips the refresh, because Open calls ShowTexts before the player can
        // read it.
        if (me->IsShown()) me->ShowTexts();
    });
    root->SetActive(false);
    return me;
}

bool MessageControls::IsShown() const { return gameObject()->activeSelf(); }

void MessageControls::Open(std::function<void()> onClose) {
    onClose_ = std::move(onClose);
    // Drops a wait left from an earlier opening, so the first key pressed now is not taken as a
    // binding.
    waiting_ = false;
    dialog::Open(gameObject());
    if (textMessage) textMessage->text.clear();
    ShowTexts();
    // Back runs ButtonClose, the same path as the X button, so the callback still runs through
    // HideMessage.
    StackManager::Get().Push(kStackId, gameObject(), [this] { ButtonClose(); });
}

void MessageControls::ShowTexts() {
    const size_t lang = Lang();
    if (textTitle) textTitle->text = AllLanguages::menuControls[lang];
    const zs::Controls& c = engine().input().controls();
    for (int i = 0; i < kMoves; ++i) {
        const auto m = static_cast<zs::Move>(i);
        if (captions[i]) captions[i]->text = MoveCaption(m, Modules::indexLanguage);
        if (keyLabels[i]) keyLabels[i]->text = Joined(c.Names(m, zs::Device::Keyboard), zs::Device::Keyboard);
        if (padLabels[i]) padLabels[i]->text = Joined(c.Names(m, zs::Device::Controller), zs::Device::Controller);
    }
    // Must follow the loop above, which would otherwise write the move's names over the dots.
    if (waiting_) {
        auto* cell = (device_ == zs::Device::Keyboard ? keyLabels : padLabels)[static_cast<size_t>(move_)];
        if (cell) cell->text = "...";
    }
}

void MessageControls::StartWaiting(zs::Move m, zs::Device d) {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    waiting_ = true;
    move_ = m;
    device_ = d;
    // Without this, the press that was last when the cell was tapped would look new to Update and
    // be bound at once.
    seenPress_ = engine().input().lastPress().serial; // only a press from now on counts
    if (textMessage) textMessage->text = AllLanguages::menuPressKey[Lang()];
    ShowTexts();
}

bool MessageControls::Assign(const std::string& name) {
    if (!waiting_) return false;
    // The wait ends whether or not the name is accepted; after a refusal the player has to tap the
    // cell again.
    waiting_ = false;
    zs::Input& in = engine().input();
    std::string why;
    // Looked up before Rebind so the refusal message can name the move that holds the key.
    // Move::Count means no move has it, and the brackets are then left out.
    const zs::Move other = in.controls().MoveOf(device_, name);
    const bool kept = in.Rebind(move_, device_, {name}, why);
    const std::string label = zs::Controls::Label(name, device_);
    if (!kept) {
        // Why in the player's language; the log keeps the plain reason.
        if (textMessage)
            textMessage->text = label + " " + AllLanguages::menuKeyTaken[Lang()] +
                                (other != zs::Move::Count ? " (" + MoveCaption(other, Modules::indexLanguage) + ")" : "");
    } else {
        // The device gives the prefix and the move the rest, as in "key_up" or "pad_hoverboard".
        const std::string key = std::string(device_ == zs::Device::Keyboard ? "key_" : "pad_") + zs::Controls::MoveName(move_);
        std::string list;
        // The list is read back from the controls after Rebind, so the file gets what is really in
        // force, joined with ", ".
        for (const std::string& n : in.controls().Names(move_, device_)) list += (list.empty() ? "" : ", ") + n;
        if (auto& save = Services::Get().platform.saveDesktopSetting) save(key, list);
        if (textMessage) textMessage->text = MoveCaption(move_, Modules::indexLanguage) + ": " + label + " \u2713 " + AllLanguages::menuSaved[Lang()];
    }
    // Runs for both outcomes: with waiting_ now false it replaces the dots with the move's names.
    ShowTexts();
    return kept;
}

void MessageControls::Update(float) {
    if (!waiting_) return;
    const zs::Input::Press& p = engine().input().lastPress();
    if (p.serial == seenPress_) return;
    // Marked as seen before the device check, so a press from the wrong device is passed over once
    // and not looked at again on each update.
    seenPress_ = p.serial;
    if (p.device != device_ || p.name.empty()) return; // a key while a button is waited for: keep waiting
    Assign(p.name);
}

void MessageControls::ButtonClose() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    waiting_ = false;
    StackManager::Get().Remove(kStackId);
    dialog::Close(gameObject());
}

void MessageControls::HideMessage() {
    gameObject()->SetActive(false);
    // ButtonClose has already removed the entry on the usual path; this covers a direct call to
    // HideMessage.
    StackManager::Get().Remove(kStackId);
    // Moved into a local before the call, so a callback that opens this dialog again can set a new
    // onClose_ without overwriting the function being run.
    if (auto done = std::move(onClose_)) done();
}

bool MessageControls::Call(std::string_view method) {
    if (method != "HideMessage") return false;
    HideMessage();
    return true;
}

void MessageControls::OnDestroy() {
    // Cleared only by the object it points to, so destroying an older dialog leaves a newer one's
    // pointer in place.
    if (Instance == this) Instance = nullptr;
}
