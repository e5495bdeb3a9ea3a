// A pick-up or marker lying on a track block: decides at each block set-up whether it shows,
// spins its visual, hides once behind the hero and reveals coins as they come near. What a
// pick-up grants is the hero's business.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/state/Enums.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

class ItemInformation final : public zs::Cloneable<ItemInformation> {
public:
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;
    zs::GameObject* objectOther = nullptr;  // shown instead when the item does not appear
    zs::GameObject* pointFllow = nullptr;   // camera target of a nextGate marker
    zs::GameObject* meshShow = nullptr;     // the spinning visual
    float speedRotate = 50.0f;              // degrees per second about y
    bool heightItem = false;                // a sky item (placed for flights)
    std::string valueText;
    int indexText = -1;
    bool checkShowItems = false;
    bool startNow = false;
    bool pulledByMagnet = false;            // set by the magnet while it pulls this coin

    // Whether the player's first run is under way (the game-data record's FirstPlay); the
    // save system points this at its record. Unset: not the first run.
    inline static std::function<bool()> isFirstPlay;

    void CallStart();
    void ResetItem();
    // meshShow becomes a copy of `model` at the item's origin; a copy from an earlier use of
    // the block is destroyed first, so reuse never piles copies up.
    void ReplaceMeshShow(zs::GameObject* model);

    // The kind's own model in place of a plain stand-in shape, once (copies keep it).
    void BuildLook();
    // Room for the sparkle and a model copy among the children while the pool is built,
    // so the first use of the block in a run makes none.
    void Awake() override { gameObject()->ReserveChildren(gameObject()->children().size() + 4); }
    void FixedUpdate(float dt) override;
    bool Call(std::string_view method) override;
    void Remap(const zs::ObjectMap& map) override {
        objectOther = map.Map(objectOther);
        pointFllow = map.Map(pointFllow);
        meshShow = map.Map(meshShow);
        meshOriginal_ = map.Map(meshOriginal_);
        meshCopy_.Reset();
    }

private:
    zs::GameObject* meshOriginal_ = nullptr; // the authored visual, shown again when a copy goes
    zs::ObjectHandle meshCopy_;
    bool lookBuilt_ = false; // the kind's model was built (copies keep it)
};
