// The results page's leaderboard: the score post, the wait for its acceptance, the three
// ranking downloads and the lists built from them, row avatars and the tab buttons. Every
// request ends (the client's time-outs); a failure leaves the loading panels as they are.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/pages/MessageDialogs.h"
#include "core/pages/PageAchievement.h"
#include "core/pages/TextLoading.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "engine/Web.h"
#include "online/CountryCode.h"
#include "online/Leaderboard.h"
#include "persistence/Persistence.h"
#include "persistence/SaveLoadData.h"
#include "util/UiFactory.h"

namespace {
constexpr float kRowHeight = 34.0f;
constexpr float kListWidth = 410.0f;

void SetActive(zs::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Gives null when the row, the child or its text component is missing, so BuildList simply leaves
// such a part unfilled.
zs::UiText* TextIn(zs::GameObject* row, const char* name) {
    zs::GameObject* o = row ? row->Find(name) : nullptr;
    return o ? o->GetComponent<zs::UiText>() : nullptr;
}
// Replaces an empty code with "Null", so the score post and the country ranking request both carry
// a value.
std::string SavedCountry() {
    std::string code = SaveLoadData::LoadData(zs::online::kCodeCountryKey, false);
    return code.empty() ? std::string("Null") : code;
}

// Seven rows take 7 * 34 = 238 of the 250 units the list is high; an eighth would need 272. This
// number has to follow a change of the row height or the list height.
constexpr int kVisibleRows = 7; // rows that fit the list panel; the rest scroll into view

// Scrolls a built list by dragging: whole rows move, rows outside the panel are hidden.
class ListScroll : public zs::Component {
public:
    // Has to be set before Attach, whose Show(0) does nothing without it and would leave the
    // surplus rows visible. Its children are all taken as rows, which is why the touch area is
    // added to the panel instead.
    zs::GameObject* content = nullptr;
    int first = 0;
    void Attach(zs::GameObject* panel) {
        zs::GameObject* area = ui::TouchArea(panel, "ScrollArea");
        area->SetSiblingIndex(0); // under the rows: drawn first, hit only where no row button is
        auto* t = area->GetComponent<zs::UiTouchArea>();
        // The start position and the row on top at that moment are kept for the whole drag. Moves
        // are measured from there, so rounding errors do not add up.
        t->onDown = [this](zs::Vec2 p) { startY_ = p.y, startFirst_ = first; };
        t->onDrag = [this](zs::Vec2 p) {
            const float scale = Scale();
            // One row for each 34 * scale units of movement, rounded to the nearest. At scale 1 a
            // move of 40 gives 1.18 and so one row, a move of 60 gives 1.76 and so two.
            const int rows = static_cast<int>(std::lround((p.y - startY_) / (kRowHeight * scale)));
            Show(startFirst_ + rows);
        };
        Show(0);
    }
    void Show(int top) {
        if (!content) return;
        const int n = static_cast<int>(content->children().size());
        // Keeps the panel filled at the end of the list: with 20 rows the top stays within 0 to
        // 13. With 5 rows the difference is -2 and the max makes it 0, since std::clamp needs an
        // upper limit not below the lower one.
        first = std::clamp(top, 0, std::max(0, n - kVisibleRows));
        for (int i = 0; i < n; ++i) {
            zs::GameObject* row = content->children()[static_cast<size_t>(i)];
            row->SetActive(i >= first && i < first + kVisibleRows);
            // The top slot is centred at 125 - 17 = 108 and the seventh at 108 - 204 = -96. Rows
            // outside the window get positions too, but they are hidden.
            if (auto* rect = row->GetComponent<zs::UiRect>())
                rect->anchoredPosition = {0, 125 - kRowHeight / 2 - kRowHeight * static_cast<float>(i - first)};
        }
    }

private:
    // Searches upwards for the canvas and uses its scale, because row heights are in canvas units;
    // without a canvas the scale is 1.
    float Scale() const {
        for (zs::GameObject* o = gameObject(); o; o = o->parent())
            if (auto* c = o->GetComponent<zs::UiCanvas>()) return engine().ui().CanvasScale(*c);
        return 1.0f;
    }
    float startY_ = 0;
    int startFirst_ = 0;
};

// The polling of every leaderboard request: checks every `requestTime` up to `maxTime`,
// then waits for the end, which the client's time-outs bound.
zs::Routine Poll(std::shared_ptr<zs::WebRequest> r) {
    // The request is passed by value, so this routine shares its ownership while suspended. Time
    // is counted in steps rather than measured: with a requestTime of 0.5 and a maxTime of 2 there
    // are at most four waits before the final one.
    float waited = 0.0f;
    while (!r->done && waited < Modules::maxTime) {
        co_await zs::WaitRealSeconds(Modules::requestTime);
        waited += Modules::requestTime;
    }
    co_await zs::WaitWeb(r);
}
} // namespace

// ------------------------------------------------------------------ layout
void PageAchievement::BuildBoardTemplates() {
    // The loading panels are indexed without a check of their own; Build adds one together with
    // each list panel, so this size test covers both.
    if (listPanels.size() < 3) return;
    parentListCountry = listPanels[Country];
    parentListWorld = listPanels[World];
    parentListMultiplayer = listPanels[Multiplayer];
    panelLoadingC = loadingPanels[Country];
    panelLoadingB = loadingPanels[World];
    panelLoadingD = loadingPanels[Multiplayer];
    zs::GameObject** temps[3] = {&listTempCountry, &listTempWorld, &listTempMultiplayer};
    for (int i = 0; i < 3; ++i) {
        zs::GameObject* t = ui::Rect(listPanels[static_cast<size_t>(i)], "ListTemp", {0, 0}, {kListWidth, 250});
        zs::GameObject* content = ui::Rect(t, "Content", {0, 0}, {kListWidth, 250});
        zs::GameObject* item =
            ui::Panel(content, "Item", {0, 125 - kRowHeight / 2}, {kListWidth, kRowHeight}, {1, 1, 1, 0.0f}, 6);
        ui::Text(item, "Index", "1", {-180, 0}, {40, 30}, 18, dialog::kGold);
        zs::GameObject* avatar = ui::Image(item, "Avatar", Modules::iconAvatarNull, {-140, 0}, {28, 28});
        avatar->GetComponent<zs::UiImage>()->cornerRadius = 4;
        ui::Text(item, "Name", "", {-10, 0}, {220, 30}, 18, zs::Color::White(), zs::TextAlign::Left);
        ui::Text(item, "Score", "0", {150, 0}, {110, 30}, 18, zs::Color::White(), zs::TextAlign::Right);
        // Stays hidden as the pattern. BuildList works on a copy and shows it once the rows are
        // filled.
        t->SetActive(false);
        *temps[i] = t;
        // Added if missing, so a second call does not attach another one. ChangeAllLanguage gives
        // it its text later in Build.
        if (auto* text = loadingPanels[static_cast<size_t>(i)]->Find("Text"))
            if (!text->GetComponent<TextLoading>()) text->AddComponent<TextLoading>();
    }
}

// Tests the whole parent chain, not just the root's own switch. Ranking downloads and row avatars
// are skipped while this is false.
bool PageAchievement::RootVisible() const {
    return Modules::containAchievement && Modules::containAchievement->activeInHierarchy();
}

// ------------------------------------------------------------------ the post
void PageAchievement::PostScore() { StartRoutine(PostScoreRoutine()); }

zs::Routine PageAchievement::PostScoreRoutine() {
    const std::string& id = Persistence::DeviceId();
    if (id == "Null" || id.empty()) { // a device without an identifier never posts
        // Nothing is sent, yet it counts as accepted, because PostScoreWorld waits for this flag;
        // the lists can still load on such a device.
        statusPost = true;
        co_return;
    }
    zs::online::ScorePost& p = post_;
    p.idUser.assign(id);
    p.name.assign(Modules::fbName);
    p.avatar.assign(Modules::fbLinkAvatar);
    p.score = Modules::totalScore;
    p.country.assign(SavedCountry());
    p.win = Modules::winNow;
    p.lose = Modules::loseNow;
    p.fail = Modules::failNow;
    zs::online::FillPostScoreFields(p, postFields_);
    postRequest_ = engine().web().PostFormReusing(std::move(postRequest_), Modules::linkPost, postFields_);
    // A local share keeps the request alive across the wait, whatever happens to the member in the
    // meantime.
    std::shared_ptr<zs::WebRequest> r = postRequest_;
    co_await zs::WaitRoutine(StartRoutine(Poll(r)));
    if (r->ok && zs::online::IsPostAccepted(r->text)) {
        statusPost = true;
        // Zeroed once the post is accepted and not before, so the counts of a failed post go out
        // with the next one.
        Modules::winNow = Modules::loseNow = Modules::failNow = 0;
    } else {
        statusPost = false; // not retried: the lists wait for the next visit
    }
}

void PageAchievement::PostScoreWorld() {
    // Waits by scheduling itself again a second later. After a failed post this goes on until the
    // page is hidden, when OnDisable cancels the pending call.
    if (!statusPost) {
        Invoke("PostScoreWorld", 1.0f);
        return;
    }
    if (!RootVisible()) return;
    GetScoreCountry();
    GetDataMultiplayer();
    GetScore();
}

// ------------------------------------------------------------------ rankings
void PageAchievement::GetScoreCountry() {
    // The flag allows one download per list at a time, so a call made while one is under way does
    // nothing. The multiplayer and world versions below work the same way.
    if (!requesting_[Country]) StartRoutine(RankingRoutine(Country));
}
void PageAchievement::GetDataMultiplayer() {
    if (!requesting_[Multiplayer]) StartRoutine(RankingRoutine(Multiplayer));
}
void PageAchievement::GetScore() {
    if (!requesting_[World]) StartRoutine(RankingRoutine(World));
}

zs::Routine PageAchievement::RankingRoutine(int list) {
    // Set before the first wait, so a second start is refused from here on. It is cleared when the
    // reply is in, or by OnDisable, since a routine stopped by hiding the page does not get that
    // far.
    requesting_[list] = true;
    zs::IWebClient& web = engine().web();
    // The country request carries the saved country code; the other two send the same fields and
    // differ in their link.
    std::shared_ptr<zs::WebRequest> r =
        list == Country       ? web.PostForm(Modules::linkGetCountry, zs::online::CountryRankingFields(SavedCountry()))
        : list == Multiplayer ? web.PostForm(Modules::linkGetDataMultiplayer, zs::online::RankingFields())
                              : web.PostForm(Modules::linkGet, zs::online::RankingFields());
    co_await zs::WaitRoutine(StartRoutine(Poll(r)));
    requesting_[list] = false;
    // A failed request reads as an empty reply.
    const auto rows = zs::online::ParseRanking(r->ok ? std::string_view(r->text) : std::string_view());
    if (rows.empty()) {
        // Rows from an earlier download are left in place. The country and world tabs show their
        // loading panel again, while the multiplayer tab stays as it is.
        if (list != Multiplayer) SetActive(loadingPanels[static_cast<size_t>(list)], true);
        co_return;
    }
    BuildList(list, rows);
    if (list == Country) {
        // The run panel's opponents: the players above this one's best, best first.
        zs::online::Opponents o = zs::online::OpponentsAbove(rows, Modules::totalScore);
        // The three are replaced together, so scores, names and avatars come from the same
        // ranking.
        Modules::fbHighScore = std::move(o.scores);
        Modules::fbNameEnemy = std::move(o.names);
        Modules::fbAvatarEnemy = std::move(o.avatars);
    }
}

// Replaces one list as a whole: the old panel is destroyed, the template is copied, and the copy's
// own Item serves as row 0 and as the pattern for the other rows. If a template part is missing it
// returns early, and the loading panel and listBuilt keep their state.
void PageAchievement::BuildList(int list, const std::vector<zs::online::RankRow>& rows) {
    zs::GameObject* temps[3] = {listTempCountry, listTempWorld, listTempMultiplayer};
    zs::GameObject** built[3] = {&panelTopCountry, &panelTopWorld, &panelTopMultiplayer};
    zs::GameObject* parents[3] = {parentListCountry, parentListWorld, parentListMultiplayer};
    const zs::Vec2 points[3] = {pointListCountry, pointListWorld, pointListMultiplayer};
    std::vector<std::string>* lists[3] = {&listAvatarCountry, &listAvatarWorld, &listAvatarMultiPlayer};
    if (!temps[list] || !parents[list]) return;
    std::vector<std::string>& pictures = *lists[list];
    pictures.clear();
    ++listGeneration_[list]; // avatars still arriving for the old list go nowhere

    if (*built[list]) engine().Destroy(*built[list]);
    zs::GameObject* panel = engine().Instantiate(temps[list], parents[list]);
    *built[list] = panel;
    panel->name = "PanelTop";
    if (auto* rect = panel->GetComponent<zs::UiRect>()) rect->anchoredPosition = points[list];
    zs::GameObject* content = panel->Find("Content");
    zs::GameObject* item = content ? content->Find("Item") : nullptr;
    if (!item) return;
    const bool visible = RootVisible();
    for (size_t i = 0; i < rows.size(); ++i) {
        const zs::online::RankRow& row = rows[i];
        // Further rows are copied from row 0 after that one has been filled. A field written for
        // row 0 therefore has to be written for the others too, or they would show the first
        // player's data.
        zs::GameObject* r = i == 0 ? item : engine().Instantiate(item, content);
        if (auto* rect = r->GetComponent<zs::UiRect>())
            rect->anchoredPosition = {0, 125 - kRowHeight / 2 - kRowHeight * static_cast<float>(i)};
        if (auto* bg = r->GetComponent<zs::UiImage>())
            bg->color = i % 2 == 1 ? Modules::colorListLine : zs::Color{1, 1, 1, 0};
        // Odd rows have colorListLine behind them and take dark text; even rows are transparent
        // and take white. Both cases are set because a copy starts with the look of row 0.
        const zs::Color ink = i % 2 == 1 ? zs::Color{0.1f, 0.12f, 0.2f, 1} : zs::Color::White();
        if (zs::UiText* t = TextIn(r, "Name")) {
            t->rich = false; // a name is shown as it is, never as markup
            t->text = row.name;
            t->color = ink;
        }
        if (zs::UiText* t = TextIn(r, "Score")) {
            t->text = std::to_string(std::llround(row.score));
            t->color = ink;
        }
        if (zs::UiText* t = TextIn(r, "Index")) t->text = std::to_string(row.index);
        // The slot is added before the avatar is requested, so an answer that comes back at once
        // already finds its index.
        pictures.emplace_back();
        zs::GameObject* a = r->Find("Avatar");
        zs::UiImage* img = a ? a->GetComponent<zs::UiImage>() : nullptr;
        // Puts the placeholder back in case the copy took over a picture that row 0 had already
        // received.
        if (img) img->icon = Modules::iconAvatarNull;
        if (visible && img) {
            if (list == Country) LoadImageCountry(row.avatar, static_cast<int>(i), img);
            else if (list == World) LoadImageWorld(row.avatar, static_cast<int>(i), img);
            else LoadImageMultiplayer(row.avatar, static_cast<int>(i), img);
        }
    }
    panel->AddComponent<ListScroll>()->content = content;
    // Comes after the rows are made, because attaching hides those beyond the seventh.
    panel->GetComponent<ListScroll>()->Attach(panel);
    panel->SetActive(true);
    static const char* const kNames[3] = {"country", "world", "multiplayer"};
    ZS_LOG_INFO("leaderboard: %s list of %zu rows", kNames[list], rows.size());
    SetActive(loadingPanels[static_cast<size_t>(list)], false);
    // Keeps CallStart from showing the loading panel on later visits, and ButtonTopWorldClick from
    // asking for the list again.
    listBuilt[static_cast<size_t>(list)] = true;
}

void PageAchievement::LoadImageCountry(const std::string& url, int index, zs::UiImage* image) {
    LoadImageInto(Country, url, index, image);
}
void PageAchievement::LoadImageWorld(const std::string& url, int index, zs::UiImage* image) {
    LoadImageInto(World, url, index, image);
}
void PageAchievement::LoadImageMultiplayer(const std::string& url, int index, zs::UiImage* image) {
    LoadImageInto(Multiplayer, url, index, image);
}

void PageAchievement::LoadImageInto(int list, const std::string& url, int index, zs::UiImage* image) {
    auto& load = Services::Get().online.loadAvatar;
    // With no avatar loader set, the row keeps its placeholder picture.
    if (!load || !image) return;
    zs::ObjectHandle target(image->gameObject());
    zs::ObjectHandle self(gameObject()); // the page outlives its rows, but the answer may come late
    // Remembers which build of the list asked. If the list goes from generation 4 to 5 while a
    // picture is on its way, the answer still carries 4 and is dropped.
    const unsigned generation = listGeneration_[list];
    load(url, [this, self, list, index, target, generation](const std::string& picture) {
        zs::GameObject* o = target.Get();
        // The order of the tests matters: listGeneration_ belongs to the page, so self has to be
        // checked before it is read.
        if (!o || !self.Get() || generation != listGeneration_[list]) return; // the list was rebuilt meanwhile
        if (auto* img = o->GetComponent<zs::UiImage>()) img->icon = picture;
        std::vector<std::string>* lists[3] = {&listAvatarCountry, &listAvatarWorld, &listAvatarMultiPlayer};
        // Records the picture name under the row's index as well, so the avatar vectors stay in
        // step with the rows on screen.
        if (index >= 0 && static_cast<size_t>(index) < lists[list]->size())
            (*lists[list])[static_cast<size_t>(index)] = picture;
    });
}

// ------------------------------------------------------------------ tabs
// Each tab shows its own list and hides the others, so two lists never lie on top of each
// other; the world list loads when its tab is opened and it has none yet.
void PageAchievement::ShowListTab(int index) {
    // The tab buttons are read with the same index, so there must be at least as many of them as
    // list panels. With -1 nothing matches: the lists are hidden and the tabs turn blue.
    for (size_t i = 0; i < listPanels.size(); ++i) {
        SetActive(listPanels[i], static_cast<int>(i) == index);
        if (auto* img = tabButtons[i]->GetComponent<zs::UiImage>())
            img->color = static_cast<int>(i) == index ? dialog::kOrange : dialog::kBlue;
    }
}

void PageAchievement::ButtonTopFacebookClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    SetActive(parentListFriend, true);
    ShowListTab(-1);
}
// Changes what is shown and starts no download. The country and multiplayer lists are requested by
// PostScoreWorld.
void PageAchievement::ButtonTopCountryClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    SetActive(parentListFriend, false);
    ShowListTab(Country);
}
void PageAchievement::ButtonTopWorldClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    SetActive(parentListFriend, false);
    ShowListTab(World);
    // Makes up for a world list that did not arrive, provided the post was accepted. Pressing the
    // tab repeatedly is harmless, because GetScore does nothing while a download is running.
    if (statusPost && !listBuilt[World] && RootVisible()) GetScore();
}
void PageAchievement::ButtonTopMultiplayerClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    SetActive(parentListFriend, false);
    ShowListTab(Multiplayer);
}
