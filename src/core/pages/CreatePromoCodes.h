// The promo-code list: every code filed by a scratch card with its expiry date. Entries
// are made when the page shows and removed when it hides; never more than the codes kept,
// even when the count says more (a card counted online and claimed offline).
#pragma once
#include <vector>

#include "engine/Component.h"

namespace zs {
class Engine;
class GameObject;
class UiText;
} // namespace zs

struct PromoCodeDetails {
    zs::UiText *codeText = nullptr, *expireDateText = nullptr;
};

class CreatePromoCodes : public zs::Component {
public:
    static constexpr int kShownMax = 8; // rows that fit; the newest are shown
    // Builds the page (hidden) over the menu; returns its root.
    static zs::GameObject* Build(zs::Engine& engine);
    static CreatePromoCodes* Find();

    zs::GameObject* itemPromoCode = nullptr; // the entry template
    std::vector<zs::GameObject*> tempPromoCode;
    zs::GameObject* noPromoCodesText = nullptr;
    float verticalBar = 1.0f;

    void OnEnable() override { CheckCodes(); }
    void OnDisable() override;
    void CheckCodes();
    void CloseClick();
};
