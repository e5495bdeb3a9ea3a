// What the bot finds on the screen follows every change to it: finds are kept while the
// shown canvases stay as they were, and must never outlive a hidden page, a moved or
// destroyed button, a canvas shown or hidden, or more finds than are kept.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/Autoplay.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

namespace {
// The walk the bot's finds stand for: each shown canvas root in order, its first
// descendant of the name, the first of those that shows.
zs::GameObject* Walk(zs::Engine& engine, const char* name) {
    for (zs::GameObject* root : engine.roots()) {
        if (!root->activeInHierarchy() || !root->GetComponent<zs::UiCanvas>()) continue;
        zs::GameObject* hit = root->FindDeep(name);
        if (hit && hit->activeInHierarchy()) return hit;
    }
    return nullptr;
}
} // namespace

TEST(BotSight, FindsFollowEveryChangeOfTheScreen) {
    zs::SimClock clock;
    zs::Engine engine(&clock);
    auto canvas = [&](const char* n) {
        zs::GameObject* root = engine.CreateObject(n);
        root->AddComponent<zs::UiCanvas>();
        return root;
    };
    zs::GameObject* a = canvas("A");
    zs::GameObject* panel = engine.CreateObject("Panel", a);
    zs::GameObject* button = engine.CreateObject("Button", panel);
    zs::GameObject* b = canvas("B");
    zs::GameObject* other = engine.CreateObject("Button", b);
    engine.CreateObject("Button", engine.CreateObject("NotACanvas")); // never seen
    std::vector<zs::GameObject*> more;
    Autoplay bot(engine, Autoplay::Options{});
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"as built", [] {}},
        {"its panel hidden", [&] { panel->SetActive(false); }},
        {"its panel shown again", [&] { panel->SetActive(true); }},
        {"its canvas hidden", [&] { a->SetActive(false); }},
        {"its canvas shown again", [&] { a->SetActive(true); }},
        {"the button moved out of the canvas", [&] { button->SetParent(nullptr); }},
        {"and back, under another panel", [&] { button->SetParent(engine.CreateObject("Other", a)); }},
        {"the button hidden", [&] { button->SetActive(false); }},
        {"the other one hidden too", [&] { other->SetActive(false); }},
        {"both shown", [&] {
             button->SetActive(true);
             other->SetActive(true);
         }},
         {"the button destroyed", [&] {
             engine.Destroy(button);
             clock.Advance(0.02);
             engine.Frame(); // gone at the end of the frame
         }},
        {"more canvases with one than are kept", [&] {
             for (int i = 0; i < 9; ++i) more.push_back(engine.CreateObject("Button", canvas("More")));
             b->SetActive(false);
         }},
        {"all but the last of them hidden", [&] {
             for (size_t i = 0; i + 1 < more.size(); ++i) more[i]->SetActive(false);
         }},
        {"the first canvas gains one", [&] { engine.CreateObject("Button", a); }},
    };
    for (const auto& c : cases) {
        c.change();
        for (int again = 0; again < 2; ++again) // found, then from what was kept
            EXPECT_EQ(bot.Seen("Button"), Walk(engine, "Button")) << c.what << (again ? " (again)" : "");
    }
}
