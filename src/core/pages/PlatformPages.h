// The pages the platform layer opens: the sample-ad page, the test store's confirmation,
// the alert dialog, the toast panel and the labelled ad placeholders. Each sits on a
// canvas above every game page and, while shown, takes every touch. The sample page and
// the toasts run on real time (a video freezes game time).
#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "platform/PluginManager.h"
#include "platform/SampleAdChannel.h"
#include "platform/TestStore.h"

namespace zs {
class Engine;
class GameObject;
class UiImage;
class UiText;
} // namespace zs

class SampleAdPage : public zs::Component {
public:
    void Open(SampleAdRequest request);
    void Update(float dt) override;
    void SkipClick();
    void CloseClick();
    bool IsOpen() const;

    zs::UiImage* bar = nullptr;
    zs::UiText *title = nullptr, *info = nullptr;
    zs::GameObject *skip = nullptr, *close = nullptr;

private:
    void Finish(bool watched);
    SampleAdRequest request_;
    double elapsed_ = 0.0;
    bool ended_ = false;
};

class StoreConfirmPage : public zs::Component {
public:
    void Open(StoreConfirmRequest request);
    void Answer(bool buy);
    zs::UiText *title = nullptr, *note = nullptr, *product = nullptr, *price = nullptr;
    zs::UiText *buyText = nullptr, *cancelText = nullptr;

private:
    StoreConfirmRequest request_;
};

class AlertDialogPage : public zs::Component {
public:
    void Open(AlertRequest request);
    void Answer(bool yes);
    zs::UiText *title = nullptr, *text = nullptr, *yes = nullptr, *no = nullptr;

private:
    AlertRequest request_;
};

struct PlatformPages {
    SampleAdPage* sampleAd = nullptr;
    StoreConfirmPage* storeConfirm = nullptr;
    AlertDialogPage* alert = nullptr;
    // Shows a toast's text, or hides the panel with null.
    std::function<void(const std::string*)> toast;
    // The banner / native placeholders of the sample channel.
    std::function<void(int adType, bool shown)> placeholder;
};
PlatformPages BuildPlatformPages(zs::Engine& engine);
