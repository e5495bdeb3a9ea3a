// A page's words from the language table, set each time the page shows and when the
// language changes while it is up: fixed texts, and texts made from the language (an
// amount in its count form, a number put in its place).
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/pages/MessageTexts.h"
#include "core/state/Modules.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"

class PageWords : public zs::Component {
public:
    std::vector<std::pair<zs::UiText*, const AllLanguages::Texts*>> words;
    std::vector<std::pair<zs::UiText*, std::function<std::string(int)>>> made;
    void Add(zs::UiText* t, const AllLanguages::Texts& key) {
        if (!t) return;
        words.emplace_back(t, &key);
        t->text = Tr(key); // a page already up shows it at once
    }
    void Add(zs::UiText* t, std::function<std::string(int language)> make) {
        if (!t) return;
        t->text = make(Localization::SafeLanguageIndex(Modules::indexLanguage));
        made.emplace_back(t, std::move(make));
    }
    void Add(zs::GameObject* o, const AllLanguages::Texts& key) { Add(o ? o->GetComponent<zs::UiText>() : nullptr, key); }
    void Awake() override {
        languageSubscription_.Subscribe([this] {
            if (gameObject()->activeInHierarchy()) Fill();
        });
    }
    void OnEnable() override { Fill(); }
    void Fill() {
        const int language = Localization::SafeLanguageIndex(Modules::indexLanguage);
        const size_t lang = static_cast<size_t>(language);
        for (auto& [t, key] : words) t->text = (*key)[lang];
        for (auto& [t, make] : made) t->text = make(language);
    }

private:
    LanguageSubscription languageSubscription_;
};

// The words of `page`, made on first use.
inline PageWords* WordsOf(zs::GameObject* page) {
    if (auto* w = page->GetComponent<PageWords>()) return w;
    return page->AddComponent<PageWords>();
}
