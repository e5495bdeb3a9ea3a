/*
 * Fills a promo-code list each time its page shows and empties it when the page hides. Build makes
 * the page once, with one hidden row that serves as the template; CheckCodes copies that row into
 * g_list for the newest codes, reading the code and date lists in Modules by the same index. The
 * copies are remembered in tempPromoCode so that OnDisable can destroy them before the next
 * showing adds its own.
 */
#include "core/pages/CreatePromoCodes.h"

#include <algorithm>
#include <string>

#include "core/pages/MessageDialogs.h"
#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "util/UiFactory.h"

namespace {
zs::GameObject* g_root = nullptr;
zs::GameObject* g_list = nullptr;
} // namespace

// Null until Build has finished, so callers must check the result.
CreatePromoCodes* CreatePromoCodes::Find() { return g_root ? g_root->GetComponent<CreatePromoCodes>() : nullptr; }

zs::GameObject* CreatePromoCodes::Build(zs::Engine& e) {
    using namespace dialog;
    zs::GameObject* canvas = ui::Canvas(e, "CanvasPromoCodes", 36);
    zs::GameObject* root = ui::Stretch(canvas, "PromoCodesPage");
    // Hidden before the component is added, so CheckCodes waits for a real showing, when the
    // template and g_list are set.
    root->SetActive(false);
    zs::GameObject* box = ShadeAndBox(root, {0, 0}, {440, 640}, 20);
    ui::Text(box, "Title", "My promo codes", {0, 280}, {400, 50}, 34, kGold);
    ui::Text(box, "HeadCode", "Code", {-90, 230}, {200, 32}, 22, kGrey);
    ui::Text(box, "HeadDate", "Expires", {120, 230}, {160, 32}, 22, kGrey);
    g_list = ui::Rect(box, "List", {0, 0}, {420, 420});
    auto* page = root->AddComponent<CreatePromoCodes>();
    page->noPromoCodesText = ui::Text(box, "NoPromoCodesText", "No promo codes yet: win a scratch card!", {0, 0}, {400, 60}, 24);
    zs::GameObject* item = ui::Panel(g_list, "ItemPromoCode", {0, 0}, {400, 46}, {0.1f, 0.14f, 0.3f, 1.0f}, 8);
    item->GetComponent<zs::UiImage>()->raycastTarget = false;
    ui::Text(item, "CodeText", "", {-90, 0}, {210, 40}, 24, zs::Color::White(), zs::TextAlign::Left);
    ui::Text(item, "ExpireDateText", "", {120, 0}, {160, 40}, 22, kGold);
    item->SetActive(false);
    page->itemPromoCode = item;
    ui::Button(box, "PromoCodesClose", "Close", {0, -270}, {200, 60}, kGrey, [] {
        if (auto* p = Find()) p->CloseClick();
    });
    g_root = root;
    return root;
}

void CreatePromoCodes::CheckCodes() {
    const int having = Modules::havingPromoCodes;
    // The text is shown and hidden by its scale; its object stays active.
    if (noPromoCodesText) noPromoCodesText->localScale = zs::Vec3(having <= 0 ? 1.0f : 0.0f);
    auto& codes = Modules::listPromoCodes;
    auto& dates = Modules::listPromoCodesDate;
    const int count = std::min<int>(having, static_cast<int>(codes.size()));
    // Skips the oldest codes: with 11 codes first is 3 and rows 3 to 10 are made. A count of zero
    // or less makes no rows.
    const int first = std::max(0, count - kShownMax);
    zs::Engine& e = zs::Engine::Get();
    for (int i = first; i < count; ++i) {
        zs::GameObject* row = e.Instantiate(itemPromoCode, g_list);
        row->SetActive(true);
        // Rows go down in steps of 52: the eighth sits at 180 - 7 * 52 = -184 and, being 46 high,
        // ends at -207, just inside the 420-high list.
        row->GetComponent<zs::UiRect>()->anchoredPosition = {0, 180.0f - 52.0f * static_cast<float>(i - first)};
        PromoCodeDetails d{ui::TextOf(row->Find("CodeText")), ui::TextOf(row->Find("ExpireDateText"))};
        if (d.codeText) d.codeText->text = codes[static_cast<size_t>(i)];
        // The expiry date as it came with the code.
        if (d.expireDateText) d.expireDateText->text = i < static_cast<int>(dates.size()) ? dates[static_cast<size_t>(i)] : "";
        tempPromoCode.push_back(row);
    }
    verticalBar = 0.85f;
}

void CreatePromoCodes::OnDisable() {
    for (zs::GameObject* row : tempPromoCode) zs::Engine::Get().Destroy(row);
    // Forget the destroyed rows, or the next hide would destroy them again.
    tempPromoCode.clear();
}

void CreatePromoCodes::CloseClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    gameObject()->SetActive(false);
}
