/*
 * Runs a queue of short messages through the game's panel: Show appends, ShowFront presents the
 * head, and Tick times it out, advances and runs its callback. A callback may queue more toasts,
 * so the ring is settled before it runs.
 */
#include "platform/ToastMgr.h"

#include "engine/Log.h"

namespace {
ToastMgr* g_toasts = nullptr;
constexpr size_t kSlots = 8, kTextRoom = 128;
} // namespace

ToastMgr::ToastMgr() : slots_(kSlots) {
    for (Item& i : slots_) i.text.reserve(kTextRoom);
}

void ToastMgr::Grow() {
    std::vector<Item> grown(slots_.size() * 2);
    // Unrolls the ring oldest first: with 8 full slots and head 3, slots 3 to 7 become 0 to 4, and
    // 0 to 2 become 5 to 7.
    for (size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[(head_ + i) % slots_.size()]);
    for (size_t i = count_; i < grown.size(); ++i) grown[i].text.reserve(kTextRoom);
    slots_ = std::move(grown);
    head_ = 0;
}

ToastMgr* ToastMgr::Instance() { return g_toasts; }
void ToastMgr::SetInstance(ToastMgr* mgr) { g_toasts = mgr; }

void ToastMgr::Show(const std::string& text, std::function<void()> callback) {
    ZS_LOG_INFO("toast: %s", text.c_str());
    if (!present) {
        if (callback) callback();
        return;
    }
    if (count_ == slots_.size()) Grow();
    Item& back = slots_[(head_ + count_) % slots_.size()];
    back.text.assign(text);
    back.callback = std::move(callback);
    ++count_;
    if (!showing_) ShowFront();
}

void ToastMgr::ShowFront() {
    showing_ = count_ > 0;
    // A full period again; time overrun in Tick is not carried over.
    left_ = seconds;
    if (present) present(showing_ ? &slots_[head_].text : nullptr);
}

void ToastMgr::Tick(double realSeconds) {
    if (!showing_) return;
    left_ -= realSeconds;
    if (left_ > 0.0) return;
    // The slot's text keeps its room for a later toast; its callback runs after the next
    // toast is up, as it always has (it may queue another).
    std::function<void()> done = std::move(slots_[head_].callback);
    // A moved-from std::function has unspecified content, so it is emptied explicitly.
    slots_[head_].callback = nullptr;
    head_ = (head_ + 1) % slots_.size();
    --count_;
    ShowFront();
    if (done) done();
}

void ToastMgr::Clear() {
    // Pending callbacks are dropped without running.
    for (Item& i : slots_) i.callback = nullptr;
    head_ = count_ = 0;
    showing_ = false;
    if (present) present(nullptr);
}
