// Short on-screen messages, one after another: each shows for `seconds` of real time,
// then the next in the queue. The panel that draws them is given by the game (`present`,
// called with the text to show, or null to hide); without one a toast is a log line.
#pragma once
#include <functional>
#include <string>
#include <vector>

class ToastMgr {
public:
    ToastMgr();
    static ToastMgr* Instance();
    static void SetInstance(ToastMgr* mgr);

    // Queues `text`; `callback` runs when it has been shown (or at once without a panel).
    void Show(const std::string& text, std::function<void()> callback = {});
    void Tick(double realSeconds);
    const std::string* Current() const { return showing_ ? &slots_[head_].text : nullptr; }
    size_t Queued() const { return count_; }
    void Clear();

    std::function<void(const std::string* text)> present;
    double seconds = 2.0;

private:
    struct Item {
        std::string text;
        std::function<void()> callback;
    };
    void ShowFront();
    void Grow();
    // The queue: a ring over slots whose texts keep their room, so a toast in the middle of
    // a run copies its text without the heap (the ring only grows past its first slots).
    std::vector<Item> slots_;
    size_t head_ = 0, count_ = 0;
    bool showing_ = false;
    double left_ = 0.0;
};
