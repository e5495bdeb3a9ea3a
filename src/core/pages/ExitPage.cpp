/*
 * Runs the page that asks once more before the game closes and promotes another game. Show picks
 * the picture, fits it to its frame, swaps the page in for the side menu and pushes a back entry
 * whose action is the cancel button's. Cancel undoes those steps, while install leaves the page
 * open. InstallLink decides both whether the install button is visible and what it opens, so the
 * two agree on the same rule.
 */
#include "core/pages/ExitPage.h"

#include "core/pages/PageWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/pages/MessageDialogs.h"
#include "core/pages/StackManager.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "core/state/Settings.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Pictures.h"
#include "engine/Ui.h"
#include "online/ServerData.h"
#include "online/StoreLinks.h"
#include "persistence/GameData.h"
#include "platform/PluginManager.h"
#include "util/UiFactory.h"

namespace {
constexpr const char* kDrawnName = "exit:drawn";
constexpr int kPicW = 320, kPicH = 200;
constexpr float kFrameW = 400.0f, kFrameH = 250.0f; // the picture's room on the page

// Writes one opaque RGBA pixel. There is no bounds check: x must be below kPicW and y below kPicH.
// Colours are clamped first, because converting a float outside the byte range would be undefined.
void Put(std::vector<uint8_t>& px, int x, int y, float r, float g, float b) {
    uint8_t* p = &px[(static_cast<size_t>(y) * kPicW + x) * 4];
    p[0] = static_cast<uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255.0f);
    p[1] = static_cast<uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255.0f);
    p[2] = static_cast<uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255.0f);
    p[3] = 255;
}
} // namespace

const char* ExitPage::DrawFallback(zs::PictureStore& pictures) {
    // Drawn at most once while the store keeps it; later calls only return the name.
    if (pictures.Find(kDrawnName)) return kDrawnName;
    // Three lanes running to a setting sun: the game in one look, no download needed.
    std::vector<uint8_t> px(static_cast<size_t>(kPicW) * kPicH * 4);
    // The horizon lies at row 90 and the middle at column 160.
    const float horizon = kPicH * 0.45f, cx = kPicW * 0.5f;
    for (int y = 0; y < kPicH; ++y)
        for (int x = 0; x < kPicW; ++x) {
            if (y < horizon) {
                const float t = y / horizon;
                float r = 0.35f + 0.6f * t, g = 0.2f + 0.35f * t, b = 0.55f - 0.25f * t;
                // The sun is a disc of radius 34 centred at row 84, six above the horizon. Only
                // rows above the horizon come here, so its lower part is cut off and it seems to
                // set.
                const float dx = x - cx, dy = y - horizon + 6.0f;
                if (dx * dx + dy * dy < 34.0f * 34.0f) r = 1.0f, g = 0.82f, b = 0.3f;
                Put(px, x, y, r, g, b);
                continue;
            }
            // Below the horizon: grass, and the road widening towards the viewer.
            const float d = (y - horizon) / (kPicH - horizon); // 0 far … 1 near
            // Half the road's width in pixels: 8 at the horizon and about 141 in the last row, so
            // a strip of grass stays on both sides.
            const float half = 8.0f + d * kPicW * 0.42f;
            const float u = (x - cx) / half; // -1 … 1 across the road
            // Since u is measured in road halves, the lines at -1/3 and 1/3 split the road into
            // three equal lanes at every distance.
            if (std::fabs(u) > 1.0f) {
                Put(px, x, y, 0.2f, 0.5f + 0.15f * d, 0.25f);
            } else if (std::fabs(std::fabs(u) - 1.0f / 3.0f) < 0.025f &&
                       std::fmod((1.0f / (d + 0.08f)) * 4.0f, 2.0f) < 1.0f) {
                // Dividing by the distance makes the dashes shrink towards the horizon: one covers
                // d from 0.72 to 0.92, about 22 rows, and the next one up 0.49 to 0.59, about 10.
                // The 0.08 keeps the division finite at d = 0.
                Put(px, x, y, 0.95f, 0.95f, 0.9f); // the dashed lines between the lanes
            } else {
                Put(px, x, y, 0.32f + 0.1f * d, 0.3f + 0.1f * d, 0.34f + 0.1f * d);
            }
        }
    // The pixels are moved into the store, so px must not be used after this.
    pictures.Set(kDrawnName, kPicW, kPicH, std::move(px));
    return kDrawnName;
}

ExitPage* ExitPage::Build(zs::GameObject* canvas) {
    using namespace dialog;
    zs::GameObject* root = ui::Stretch(canvas, "ExitPage");
    auto* me = root->AddComponent<ExitPage>();
    zs::GameObject* box = ShadeAndBox(root, {0, 0}, {440, 520});
    PageWords* words = WordsOf(root);
    words->Add(ui::Text(box, "Title", "", {0, 215}, {400, 50}, 30, kGold), AllLanguages::exitTitle);
    me->picture = ui::Image(box, "ExitPicture", "", {0, 50}, {kFrameW, kFrameH})->GetComponent<zs::UiImage>();
    words->Add(ui::Text(box, "Note", "", {0, -100}, {400, 40}, 18), AllLanguages::exitNote);
    // The handlers keep a plain pointer to the page, which works because the buttons sit under the
    // page's own root.
    me->installButton = ui::Button(box, "ExitPageInstall", " ", {0, -155}, {220, 56}, kGreen,
                                   [me] { me->ButtonInstallClick(); }, 24);
    words->Add(ui::TextOf(me->installButton), AllLanguages::exitInstall);
    words->Add(ui::TextOf(ui::Button(box, "ExitPageCancel", " ", {-105, -225}, {190, 56}, kBlue, [me] { me->ButtonCancelClick(); }, 24)),
               AllLanguages::menuCancel);
    words->Add(ui::TextOf(ui::Button(box, "ExitPageExit", " ", {105, -225}, {190, 56}, kOrange, [me] { me->ButtonExitClick(); }, 24)),
               AllLanguages::exitExit);
    root->SetActive(false);
    return me;
}

// Also false when the page itself is on but a parent is hidden.
bool ExitPage::IsShown() const { return gameObject()->activeInHierarchy(); }

std::optional<std::string> ExitPage::InstallLink() {
    auto* h = zs::online::ServerDataHandler::Instance;
    // No server data or an empty package name means no link. Otherwise OpenableLink has the last
    // word and may still return none.
    if (!h || h->BaseData.ExitGame.gamePackage.empty()) return std::nullopt;
    return zs::online::OpenableLink("market://details?id=" + h->BaseData.ExitGame.gamePackage,
                                    GameSettings::Get().storeWebPage);
}

void ExitPage::Show() {
    if (picture) {
        // The picture loaded at start-up when it came; the drawn road otherwise.
        auto* plugin = PluginManager::Instance();
        zs::PictureStore& pictures = engine().pictures();
        // A name alone is not enough: the picture must also be in the store. This is checked at
        // each showing, so a late download replaces the drawn road next time.
        const bool loaded = plugin && !plugin->gameExitTexture.empty() && pictures.Find(plugin->gameExitTexture);
        picture->icon = loaded ? plugin->gameExitTexture : DrawFallback(pictures);
        // Whole, at its own proportions, in the frame.
        if (const zs::Picture* p = pictures.Find(picture->icon); p && p->width > 0 && p->height > 0)
            if (auto* rect = picture->gameObject()->GetComponent<zs::UiRect>()) {
                // The smaller ratio wins, so neither side leaves the frame. A 500 by 500 picture
                // gets min(0.8, 0.5) = 0.5 and shows at 250 by 250; the drawn one gets 1.25 and
                // fills the frame.
                const float k = std::min(kFrameW / p->width, kFrameH / p->height);
                rect->size = {p->width * k, p->height * k};
            }
    }
    if (installButton) installButton->SetActive(InstallLink().has_value());
    if (sideMenu) sideMenu->SetActive(false);
    gameObject()->SetAsLastSibling(); // over every panel of the page
    gameObject()->SetActive(true);
    StackManager::Get().Push(kBackId, gameObject(), [this] { ButtonCancelClick(); });
    MarkReachedPage("ExitPage_Show");
}

void ExitPage::ButtonExitClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    MarkReachedPage("ExitPage_Exit_Button");
    // The game record is written before the app closes; the quit itself saves the rest.
    GameDataHandler::Instance().Save();
    // The platform may have no quit callback; then the page simply stays open.
    if (auto& quit = Services::Get().platform.requestQuit) quit();
}

void ExitPage::ButtonCancelClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    MarkReachedPage("ExitPage_Cancel_Button");
    // The entry goes with the page; left behind, it would let a later back press run this cancel
    // on a hidden page.
    StackManager::Get().Remove(kBackId);
    gameObject()->SetActive(false);
    if (sideMenu) sideMenu->SetActive(true);
}

void ExitPage::ButtonInstallClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    MarkReachedPage("ExitPage_Install_Button");
    // The link is worked out again at the press, as the server data may have changed since Show.
    const std::optional<std::string> link = InstallLink();
    if (!link) return;
    if (auto& open = Services::Get().platform.openUrl) open(*link);
}
