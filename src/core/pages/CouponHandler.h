// The scratch-card page: the player rubs the cover away with a finger until it reveals a
// coin prize (100 to 300). One stamp is placed per frame of contact with the cover, so 50
// frames of rubbing open the card wherever the finger rests. The stamps come from a pool
// made with the page: scratching creates nothing, and the reveal puts every stamp back.
// The cover is a grid of tiles; a stamp clears the tiles under it, so the rubbed path
// shows the card beneath.
//
// The claim files the partner coupon (online, and only once the card was revealed on this
// showing), then returns where the card came from: the page that opened it, the main page
// (daily bonus, free card) or, for a card won in a run, back into the run. Resuming the run
// is not a revive: the revive price and count stay as they were.
#pragma once
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class Engine;
class GameObject;
class SoundPlayer;
class UiText;
} // namespace zs

class CouponHandler : public zs::Component {
public:
    static constexpr int kStampsToReveal = 50;
    static constexpr int kTileCols = 12, kTileRows = 6;
    static constexpr float kCoverW = 360.0f, kCoverH = 180.0f, kStampRadius = 34.0f;

    // Builds the page (hidden) and binds Modules::containScratchCard.
    static zs::GameObject* Build(zs::Engine& engine);
    static CouponHandler* Find();

    zs::GameObject* maskImage = nullptr;        // the stamp template (its pool is under scratchCard)
    zs::GameObject* scratchCard = nullptr;      // the mask container
    zs::GameObject* scratchCardCover = nullptr; // named "CouponCover"
    zs::GameObject* claimBtn = nullptr;
    zs::UiText* couponText = nullptr;
    zs::GameObject* scratchCardAnimImage = nullptr;
    zs::GameObject* scratchCardBlastEffect = nullptr;
    zs::Vec3 mousePos{0.0f};
    int scratchCardCount = 0;
    zs::GameObject* spriteMask = nullptr;
    bool couponRevealed = false, canPlayScratchSound = false, scratchSoundInLoop = false;
    zs::SoundPlayer* scratchCardSource = nullptr;
    int prize = 0;      // coins of the last reveal
    bool claimed = false; // this showing's claim ran

    void OnEnable() override; // the page becomes visible
    void Update(float dt) override;
    void RevealPromoCode();
    void ClaimDelay();
    void ClaimBtnClick();
    void PlayScratchCardSound();
    // Places a stamp at a point of the cover (canvas units from its centre).
    void Stamp(zs::Vec2 atCover);
    bool Call(std::string_view method) override;

    std::array<zs::GameObject*, kStampsToReveal> stamps{}; // the pool
    std::vector<zs::GameObject*> tiles;                     // the cover's tiles, made once
    int tilesLeft() const;

private:
    void StopScratchSound();
};

// A card won in a run goes back into the run where it stopped.
void ResumeRunAfterCard();
