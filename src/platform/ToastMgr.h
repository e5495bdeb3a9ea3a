// Short on-screen messages, one after another: each shows for `seconds` of real time,
// then the next in the queue. The panel that draws them is given by the game (`present`,
// called with the text to show, or null to hide); without one a toast is a log line.
#pragma once
#include <deque>
#include <functional>
#include <string>

class ToastMgr {
public:
    static ToastMgr* Instance();
    static void SetInstance(ToastMgr* mgr);

    // Queues `text`; `callback` runs when it has been shown (or at once without a panel).
    void Show(const std::string& text, std::function<void()> callback = {});
    void Tick(double realSeconds);
    const std::string* Current() const { return showing_ ? &queue_.front().text : nullptr; }
    size_t Queued() const { return queue_.size(); }
    void Clear();

    std::function<void(const std::string* text)> present;
    double seconds = 2.0;

private:
    struct Item {
        std::string text;
        std::function<void()> callback;
    };
    void ShowFront();
    std::deque<Item> queue_;
    bool showing_ = false;
    double left_ = 0.0;
};
