// The ad facade as the screens see it: banners, natives, interstitials and rewarded videos.
// The channel SDK behind it is not here yet: Instance() stays null until a facade object is
// installed, and every screen skips its ad calls while it is null. The operations are
// virtual so the facade (and tests) can supply the real behaviour.
#pragma once
#include <functional>
#include <string>

class SDKManager {
public:
    virtual ~SDKManager() = default;

    // The installed facade, or null while there is none.
    static SDKManager* Instance();
    // Installs (or, with null, removes) the facade. The caller keeps ownership.
    static void SetInstance(SDKManager* sdk);

    virtual void ShowBanner(const std::string& /*position*/) {}
    virtual void HidenBanner() {}
    virtual void ShowNativeLucency(float /*alpha*/, float /*scale*/) {}
    virtual void HidenNativeLucency() {}
    virtual void ShowBigNative() {}
    virtual void HidenBigNative() {}
    virtual void ShowInters() {}
    // A rewarded video for `placement`. `onSuccess` runs once when the video was watched
    // to the end; `onClosed` when it failed or was closed early. Without a facade nothing
    // is shown and nothing is granted.
    virtual void ShowReward(const std::string& /*placement*/, std::function<void()> /*onSuccess*/,
                            std::function<void()> /*onClosed*/ = {}) {}
    // Starts the store purchase of product `productIndex` (0 … 27). Nothing is granted here:
    // the store's report of a completed purchase grants it, once.
    virtual void Pay(int /*productIndex*/) {}
    // A video whose reward is decided by the caller (play again from the results page).
    virtual void ShowHidenVideo(std::function<void()> /*onSuccess*/) {}
};
