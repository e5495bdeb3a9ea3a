/*
 * Builds three overlay pages, a toast panel and two ad placeholders on one canvas, and runs the
 * cycle of opening and answering for each page. A caller hands Open a request with texts and
 * callbacks; the page stores it, fills its labels and activates its object. A button, or back in
 * the two dialogs, then hides the page, empties the stored request and runs the matching callback
 * last. The page object's active flag doubles as the state "waiting for an answer", so a second
 * answer finds the page hidden and does nothing. BuildPlatformPages has to run first, because it
 * creates the labels and buttons the pages write to.
 */
#include "core/pages/PlatformPages.h"

#include "core/pages/PageWords.h"
#include "core/pages/StackManager.h"
#include "core/state/Modules.h"
#include "localization/AllLanguages.h"
#include "localization/Counting.h"
#include "localization/TextReader.h"

#include <algorithm>
#include <cstdio>

#include "core/pages/MessageDialogs.h"
#include "util/UiFactory.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "platform/ChannelCodes.h"

namespace {
constexpr int kPlatformSortOrder = 90; // above every game page and dialog

// A button with an empty handler. Callers add it before the page's own controls, so those lie over
// it and keep their touches. It is returned so that a page can change its colour.
zs::GameObject* Blocker(zs::GameObject* root) {
    // Takes every touch that misses the page's own buttons.
    zs::GameObject* shade = ui::Button(root, "Blocker", "", {0, 0}, {dialog::kCoverW, dialog::kCoverH},
                                       {0.0f, 0.0f, 0.0f, 0.72f}, [] {});
    shade->GetComponent<zs::UiImage>()->cornerRadius = 0;
    return shade;
}
} // namespace

// ---- sample ad page

bool SampleAdPage::IsOpen() const { return gameObject()->activeSelf(); }

// Starts the countdown from zero. Skip is there at once and close stays hidden until Update
// reaches the end, so leaving early and leaving after the end use different buttons.
void SampleAdPage::Open(SampleAdRequest request) {
    // The argument is moved from at this point, so the lines below read request_ instead.
    request_ = std::move(request);
    ZS_LOG_INFO("sample ad page: %s (frame %llu)", request_.title.c_str(),
                static_cast<unsigned long long>(zs::Engine::Get().time.frameCount));
    elapsed_ = 0.0;
    ended_ = false;
    if (title) title->text = request_.title;
    if (info) info->text = "A real ad would play here.";
    if (bar) bar->fillAmount = 0.0f;
    if (skip) skip->SetActive(true);
    if (close) close->SetActive(false);
    gameObject()->SetActive(true);
}

// Counts unscaled time and ignores dt, because the countdown has to go on while game time is
// frozen.
void SampleAdPage::Update(float /*dt*/) {
    if (ended_) return;
    elapsed_ += zs::Engine::Get().time.unscaledDeltaTime;
    // The floor of 0.1 s keeps the division below away from zero when a request has no length.
    const double len = std::max(0.1, request_.seconds);
    if (bar) bar->fillAmount = static_cast<float>(std::min(1.0, elapsed_ / len));
    if (info) {
        char buf[64];
        // Adding 0.49 before %.0f rounds makes the display lean upward: 2.2 s left becomes 2.69
        // and shows "3 s", while a full 5 s becomes 5.49 and still shows "5 s".
        std::snprintf(buf, sizeof buf, "%.0f s", std::max(0.0, len - elapsed_ + 0.49));
        info->text = buf;
    }
    // Runs once per opening, since ended_ stops later frames at the top. The callback is not
    // called here; the result is reported when the player presses close.
    if (elapsed_ >= len) {
        ended_ = true;
        const bool inters = request_.kind == SampleAdRequest::Kind::Interstitial;
        if (info) info->text = inters ? "The end." : "Reward earned!";
        if (skip) skip->SetActive(false);
        if (close) close->SetActive(true);
    }
}

void SampleAdPage::SkipClick() { Finish(false); }
// Passes on whether the countdown had run out, so the press alone does not count as watched.
void SampleAdPage::CloseClick() { Finish(ended_); }

void SampleAdPage::Finish(bool watched) {
    if (!IsOpen()) return;
    gameObject()->SetActive(false);
    // The callback moves to a local and request_ is reset before the call, so done may open the
    // page again without its new request being wiped.
    auto done = std::move(request_.done);
    request_ = SampleAdRequest{};
    if (done) done(watched);
}

// ---- test store confirmation

namespace {
// A catalogue name in the game's language: "300 Keys" in the count form of the language,
// the others as the resource texts give them.
std::string ProductName(const std::string& name, int language) {
    const size_t lang = static_cast<size_t>(language);
    const size_t space = name.find(' ');
    // True only when digits run from the start right up to the first space. In "300 Keys" both the
    // space and the first non-digit are at 3; a name that starts with a letter has its first
    // non-digit at 0 and goes to the text lookup.
    if (space != std::string::npos && space > 0 && name.find_first_not_of("0123456789") == space) {
        const std::string what = name.substr(space + 1);
        // The word has to match exactly, capitals included; otherwise forms stays null and the
        // name takes the lookup as well.
        const AllLanguages::Texts* forms = what == "Coins"          ? &AllLanguages::rewardItemCount[0]
                                           : what == "Keys"         ? &AllLanguages::rewardItemCount[1]
                                           : what == "Hearts"       ? &AllLanguages::rewardTreasureCount[0]
                                           : what == "Crowns"       ? &AllLanguages::rewardTreasureCount[1]
                                           : what == "Campanians"   ? &AllLanguages::rewardTreasureCount[2]
                                           : what == "Magic Sticks" ? &AllLanguages::rewardTreasureCount[3]
                                                                    : nullptr;
        // space equals the number of digits, so stoll gets at most 999999999 and cannot go out of
        // range.
        if (forms && space <= 9) return Localization::CountText((*forms)[lang], language, std::stoll(name.substr(0, space)));
    }
    return Localization::TextReader::Localized(name, language);
}
} // namespace

void StoreConfirmPage::Open(StoreConfirmRequest request) {
    request_ = std::move(request);
    ZS_LOG_INFO("store confirmation: %s (frame %llu)", request_.productName.c_str(),
                static_cast<unsigned long long>(zs::Engine::Get().time.frameCount));
    // The test store writes in English; the page speaks the game's language.
    const size_t lang = static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage));
    if (title) title->text = AllLanguages::storeTestTitle[lang];
    if (note) note->text = AllLanguages::storeTestNote[lang];
    if (product) product->text = ProductName(request_.productName, static_cast<int>(lang));
    if (price) price->text = Localization::FillField(AllLanguages::storeNotCharged[lang], "price", request_.priceLabel);
    if (buyText) buyText->text = AllLanguages::storeBuy[lang];
    if (cancelText) cancelText->text = AllLanguages::menuCancel[lang];
    gameObject()->SetActive(true);
    // Answer removes this entry by name, so the two strings must stay the same.
    StackManager::Get().Push("StoreConfirm", gameObject(), [this] { Answer(false); }); // back cancels
}

// Both buttons and the back handler end here. The first call hides the page, so each opening gives
// its caller one answer.
void StoreConfirmPage::Answer(bool buy) {
    if (!gameObject()->activeSelf()) return;
    gameObject()->SetActive(false);
    StackManager::Get().Remove("StoreConfirm");
    auto answer = std::move(request_.answer);
    // Emptied before the callback runs, so an answer that opens the next confirmation keeps its
    // request.
    request_ = StoreConfirmRequest{};
    if (answer) answer(buy);
}

// ---- alert dialog

void AlertDialogPage::Open(AlertRequest request) {
    // Has to come before request_ is overwritten, because Answer takes the old onNo from it.
    if (gameObject()->activeSelf()) Answer(false); // one question at a time: the old one is declined
    request_ = std::move(request);
    if (title) title->text = request_.title;
    if (text) text->text = request_.text;
    if (yes) yes->text = request_.yes;
    if (no) no->text = request_.no;
    gameObject()->SetActive(true);
    StackManager::Get().Push("AlertDialog", gameObject(), [this] { Answer(false); }); // back answers "No"
}

void AlertDialogPage::Answer(bool yesAnswer) {
    if (!gameObject()->activeSelf()) return;
    gameObject()->SetActive(false);
    StackManager::Get().Remove("AlertDialog");
    AlertRequest r = std::move(request_);
    request_ = AlertRequest{};
    // The condition picks the callback and also tests that it is set; a request without that
    // callback just closes.
    if (yesAnswer ? r.onYes : r.onNo) (yesAnswer ? r.onYes : r.onNo)();
}

// ---- building

PlatformPages BuildPlatformPages(zs::Engine& e) {
    using namespace dialog;
    PlatformPages pages;
    zs::GameObject* canvas = ui::Canvas(e, "CanvasPlatform", kPlatformSortOrder);

    // Placeholders first: drawn under the pages, and they take no touch.
    zs::GameObject* banner = ui::Panel(canvas, "SampleBanner", {0, -370}, {460, 60}, {0.3f, 0.3f, 0.3f, 0.85f}, 6);
    ui::Text(banner, "Text", "Sample banner - not a real ad", {0, 0}, {440, 50}, 22);
    banner->SetActive(false);
    zs::GameObject* native = ui::Panel(canvas, "SampleNative", {0, 300}, {300, 90}, {0.3f, 0.3f, 0.3f, 0.6f}, 6);
    ui::Text(native, "Text", "Sample native ad", {0, 0}, {280, 50}, 22);
    native->SetActive(false);
    // The lambda keeps plain pointers, so both panels must live as long as it is called. Another
    // ad type changes neither panel.
    pages.placeholder = [banner, native](int adType, bool shown) {
        if (adType == channel::AD_TYPE_BANNER) banner->SetActive(shown);
        if (adType == channel::AD_TYPE_NATIVE) native->SetActive(shown);
    };

    // Toasts.
    zs::GameObject* toast = ui::Panel(canvas, "Toast", {0, -250}, {420, 64}, {0.08f, 0.08f, 0.1f, 0.88f}, 30);
    zs::UiText* toastText = ui::TextOf(ui::Text(toast, "Text", "", {0, 0}, {400, 56}, 24));
    toast->SetActive(false);
    pages.toast = [toast, toastText](const std::string* text) {
        // Null hides the panel and leaves the last text in it unseen; an empty string still shows
        // the panel.
        toast->SetActive(text != nullptr);
        if (text) toastText->text = *text;
    };

    // The sample ad page.
    {
        zs::GameObject* root = ui::Stretch(canvas, "SampleAdPage");
        auto* page = root->AddComponent<SampleAdPage>();
        // Nearly opaque, 0.97 against the usual 0.72, so the game hardly shows through.
        Blocker(root)->GetComponent<zs::UiImage>()->color = {0.05f, 0.05f, 0.08f, 0.97f};
        page->title = ui::TextOf(ui::Text(root, "Title", "", {0, 250}, {460, 60}, 30, kGold));
        ui::Text(root, "Label", "SAMPLE", {0, 120}, {460, 120}, 80, {1, 1, 1, 0.35f});
        page->info = ui::TextOf(ui::Text(root, "Info", "", {0, 10}, {460, 50}, 26));
        ui::Image(root, "BarBack", "", {0, -60}, {400, 24}, {1, 1, 1, 0.2f})->GetComponent<zs::UiImage>()->cornerRadius = 12;
        page->bar = ui::Image(root, "Bar", "", {0, -60}, {400, 24}, kGreen)->GetComponent<zs::UiImage>();
        // With a horizontal fill, the fillAmount that Update raises from 0 to 1 is the visible
        // share of the width. BarBack has the same place and size and shows where the bar is not
        // yet filled.
        page->bar->fill = zs::FillMethod::Horizontal;
        page->bar->cornerRadius = 12;
        page->skip = ui::Button(root, "SampleAdSkip", "Skip", {150, 330}, {140, 60}, kGrey, [page] { page->SkipClick(); });
        page->close = ui::Button(root, "SampleAdClose", "Close", {0, -180}, {220, 70}, kGreen, [page] { page->CloseClick(); });
        // Add replaces the English caption at once, and PageWords fills it again whenever the page
        // shows.
        WordsOf(root)->Add(ui::TextOf(page->skip), AllLanguages::adSkip);
        WordsOf(root)->Add(ui::TextOf(page->close), AllLanguages::adClose);
        root->SetActive(false);
        pages.sampleAd = page;
    }

    // The test store's confirmation.
    {
        zs::GameObject* root = ui::Stretch(canvas, "StoreConfirm");
        auto* page = root->AddComponent<StoreConfirmPage>();
        Blocker(root);
        zs::GameObject* box = ui::Panel(root, "Box", {0, 0}, {400, 380}, kBox, 24);
        page->title = ui::TextOf(ui::Text(box, "Title", "", {0, 140}, {360, 50}, 34, kGold));
        page->note = ui::TextOf(ui::Text(box, "Note", "", {0, 90}, {370, 40}, 20));
        page->product = ui::TextOf(ui::Text(box, "Product", "", {0, 30}, {360, 50}, 30));
        page->price = ui::TextOf(ui::Text(box, "Price", "", {0, -20}, {360, 40}, 24));
        // The caption's text component is kept because Open rewrites it in the current language.
        page->buyText = ui::TextOf(ui::Button(box, "StoreConfirmBuy", "Buy", {-90, -120}, {160, 70}, kGreen, [page] { page->Answer(true); }));
        page->cancelText =
            ui::TextOf(ui::Button(box, "StoreConfirmCancel", "Cancel", {90, -120}, {160, 70}, kGrey, [page] { page->Answer(false); }));
        root->SetActive(false);
        pages.storeConfirm = page;
    }

    // The alert dialog.
    {
        zs::GameObject* root = ui::Stretch(canvas, "AlertDialog");
        auto* page = root->AddComponent<AlertDialogPage>();
        Blocker(root);
        zs::GameObject* box = ui::Panel(root, "Box", {0, 0}, {400, 300}, kBox, 24);
        page->title = ui::TextOf(ui::Text(box, "Title", "", {0, 100}, {360, 50}, 32, kGold));
        page->text = ui::TextOf(ui::Text(box, "Text", "", {0, 30}, {370, 80}, 24));
        // "Yes" and "No" are only starting captions; Open puts the request's own wording over
        // them.
        page->yes = ui::TextOf(ui::Button(box, "AlertYes", "Yes", {-90, -90}, {160, 70}, kGreen, [page] { page->Answer(true); }));
        page->no = ui::TextOf(ui::Button(box, "AlertNo", "No", {90, -90}, {160, 70}, kGrey, [page] { page->Answer(false); }));
        root->SetActive(false);
        pages.alert = page;
    }
    return pages;
}
