#include "platform/ToastMgr.h"

#include "engine/Log.h"

namespace {
ToastMgr* g_toasts = nullptr;
}

ToastMgr* ToastMgr::Instance() { return g_toasts; }
void ToastMgr::SetInstance(ToastMgr* mgr) { g_toasts = mgr; }

void ToastMgr::Show(const std::string& text, std::function<void()> callback) {
    ZS_LOG_INFO("toast: %s", text.c_str());
    if (!present) {
        if (callback) callback();
        return;
    }
    queue_.push_back({text, std::move(callback)});
    if (!showing_) ShowFront();
}

void ToastMgr::ShowFront() {
    showing_ = !queue_.empty();
    left_ = seconds;
    if (present) present(showing_ ? &queue_.front().text : nullptr);
}

void ToastMgr::Tick(double realSeconds) {
    if (!showing_) return;
    left_ -= realSeconds;
    if (left_ > 0.0) return;
    Item done = std::move(queue_.front());
    queue_.pop_front();
    ShowFront();
    if (done.callback) done.callback();
}

void ToastMgr::Clear() {
    queue_.clear();
    showing_ = false;
    if (present) present(nullptr);
}
