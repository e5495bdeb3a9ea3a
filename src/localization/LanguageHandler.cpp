/*
 * Keeps the shown resource texts in step with the saved language index. The index lives in the
 * key-value store and is read from there at each use, while the texts come from TextReader's list.
 * Observers sit in a static list, so they can register before a handler exists. A change of
 * language runs through UpdateLanguageText, which pushes the new text to each observer; an
 * observer that is enabled or started later pulls its own through Refresh. While a scene loads the
 * pull is held back, and OnSceneLoaded makes up for it with one push.
 */
#include "localization/LanguageHandler.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "localization/TextReader.h"

namespace {
std::string Upper(std::string s) {
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Null until a TextReader instance exists; callers treat that as "no languages known yet".
const std::vector<Localization::Language>* Languages() {
    return Localization::TextReader::Instance ? &Localization::TextReader::Instance->allLanguages : nullptr;
}

void SetText(zs::GameObject* o, const std::string& text) {
    if (auto* t = o->GetComponent<zs::UiText>()) t->text = text;
}

// Without a handler, or with fewer pictures than languages, the image keeps the icon it has.
void SetPicture(zs::UiImage* img, const std::vector<std::string>& sprites) {
    const int i = LanguageHandler::Instance ? LanguageHandler::Instance->currentLanguageIndex() : -1;
    if (img && i >= 0 && i < static_cast<int>(sprites.size())) img->icon = sprites[static_cast<size_t>(i)];
}
} // namespace

int LanguageHandler::currentLanguageIndex() const {
    return zs::Engine::Get().store().GetInt(kIndexKey, kDefaultIndex);
}

std::string LanguageHandler::GetCurrentLanguageText(const std::string& key) const {
    const auto* langs = Languages();
    const int i = currentLanguageIndex();
    if (!langs || i < 0 || i >= static_cast<int>(langs->size())) return "";
    const auto& dict = (*langs)[static_cast<size_t>(i)].keyValuePair;
    auto it = dict.find(key);
    return it == dict.end() ? "" : it->second;
}

void LanguageHandler::SetLanguageIndex(int index) {
    const auto* langs = Languages();
    // The upper bound is checked only once texts are loaded. Before that any index from 0 up is
    // saved, and GetCurrentLanguageText gives "" while it has no table to look in.
    if (index < 0 || (langs && !langs->empty() && index >= static_cast<int>(langs->size()))) {
        ZS_LOG_WARN("LanguageHandler: language %d is not in the resource texts; the language stays %d", index,
                    currentLanguageIndex());
        return;
    }
    zs::Engine::Get().store().SetInt(kIndexKey, index);
    UpdateLanguageText();
}

void LanguageHandler::SetLanguageIndex(const std::string& languageName) {
    const auto* langs = Languages();
    if (!langs) return;
    // Only the wanted name is raised to upper case, so a match needs the table's names to be in
    // upper case already.
    const std::string wanted = Upper(languageName);
    for (size_t i = 0; i < langs->size(); ++i)
        if ((*langs)[i].name == wanted) {
            SetLanguageIndex(static_cast<int>(i));
            return;
        }
}

void LanguageHandler::SetLanguageIndex() {
    // The player's saved choice, not a fixed language.
    const int saved = currentLanguageIndex();
    const auto* langs = Languages();
    if (langs && !langs->empty() && (saved < 0 || saved >= static_cast<int>(langs->size()))) {
        ZS_LOG_WARN("LanguageHandler: saved language %d is not in the resource texts; using the first one", saved);
        // This call saves index 0 and refreshes the observers itself, hence the return right after
        // it.
        SetLanguageIndex(0);
        return;
    }
    UpdateLanguageText();
}

void LanguageHandler::UpdateLanguageText() {
    const auto copy = observers; // an observer may switch itself off while refreshed
    // The copy keeps the loop valid while the live list changes. Looking each pointer up in the
    // live list before using it skips observers that an earlier one unregistered during this pass;
    // those added meanwhile are not visited.
    for (Observer* o : copy)
        if (std::find(observers.begin(), observers.end(), o) != observers.end())
            o->OnLanguageChanged(GetCurrentLanguageText(o->key));
}

void LanguageHandler::Awake() {
    // The first handler to awake holds the role; a later one stays idle, since Start and OnDestroy
    // also compare against Instance.
    if (!Instance) Instance = this;
}

void LanguageHandler::Start() {
    if (Instance == this) SetLanguageIndex();
}

void LanguageHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LanguageHandler::OnSceneLoaded() {
    // The push does not look at isSceneLoading, so it works although the flag is cleared only
    // afterwards. The flag is cleared even without a handler, so that later Refresh calls get
    // through.
    if (Instance) Instance->UpdateLanguageText();
    isSceneLoading = false;
}

void LanguageHandler::OnSceneUnloaded() { isSceneLoading = true; }

void LanguageHandler::Register(Observer* o) {
    // Start can follow OnEnable and an object can be enabled again, so a second registration is
    // ignored and one Unregister is enough.
    if (std::find(observers.begin(), observers.end(), o) == observers.end()) observers.push_back(o);
}

void LanguageHandler::Unregister(Observer* o) { observers.erase(std::remove(observers.begin(), observers.end(), o), observers.end()); }

void Observer::OnEnable() {
    LanguageHandler::Register(this);
    Refresh();
}

// The key is usually set right after the component is added, after OnEnable.
void Observer::Start() { Refresh(); }

void Observer::OnDisable() { LanguageHandler::Unregister(this); }
void Observer::OnDestroy() { LanguageHandler::Unregister(this); }

// Does nothing during loading or without a handler; the observer is already registered by then, so
// the next UpdateLanguageText reaches it.
void Observer::Refresh() {
    if (!LanguageHandler::isSceneLoading && LanguageHandler::Instance)
        OnLanguageChanged(LanguageHandler::Instance->GetCurrentLanguageText(key));
}

void UITextObserver::OnLanguageChanged(const std::string& text) { SetText(gameObject(), text); }
void UITextObserver3D::OnLanguageChanged(const std::string& text) { SetText(gameObject(), text); }
void TextObserver::OnLanguageChanged(const std::string& text) { SetText(gameObject(), text); }

// The text is unused, but the call still marks the moment of a change; SetPicture reads the index
// anew from the handler.
void ImageObserver::OnLanguageChanged(const std::string&) { SetPicture(targetImg, sourceSprites); }
void ImageObserver::Remap(const zs::ObjectMap& map) { targetImg = map.MapComponent(targetImg); }
void SpriteeObserver::OnLanguageChanged(const std::string&) { SetPicture(targetImg, sourceSprites); }
void SpriteeObserver::Remap(const zs::ObjectMap& map) { targetImg = map.MapComponent(targetImg); }
