// The language index of the resource texts and the observers that show them. The index
// is saved under the plain key "LanguageIndex" at every change and read back at start;
// every registered observer is refreshed when it changes. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"

namespace zs {
class UiImage;
class UiText;
} // namespace zs

class Observer;

class LanguageHandler : public zs::Component {
public:
    inline static LanguageHandler* Instance = nullptr;
    inline static std::vector<Observer*> observers;
    inline static bool isSceneLoading = true;
    static constexpr const char* kIndexKey = "LanguageIndex";
    static constexpr int kDefaultIndex = 10; // what a first start shows until the player picks

    // The saved index (plain key "LanguageIndex"; 10 when never saved).
    int currentLanguageIndex() const;

    // The text of `key` in the current language; "" for a missing key or language.
    std::string GetCurrentLanguageText(const std::string& key) const;
    // Saves the index and refreshes the observers. An index the resource table does not
    // have is refused with a log line.
    void SetLanguageIndex(int index);
    // Selects the language whose header name matches (case-blind); unknown names change nothing.
    void SetLanguageIndex(const std::string& languageName);
    // Re-applies the saved index (what the handler does at start).
    void SetLanguageIndex();
    void UpdateLanguageText();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The scene flow reports loading: observers get their texts once the scene is complete.
    static void OnSceneLoaded();
    static void OnSceneUnloaded();
    static void Register(Observer* o);
    static void Unregister(Observer* o);
};

// A component that shows the resource text of `key` and follows language changes.
class Observer : public zs::Component {
public:
    std::string key;
    virtual void OnLanguageChanged(const std::string& text) = 0;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void Refresh();
};

// Sets the UI text on its object.
class UITextObserver : public zs::Cloneable<UITextObserver, Observer> {
public:
    void OnLanguageChanged(const std::string& text) override;
};
// World-space texts are UI texts on a world canvas here; both kinds set the text on their object.
class UITextObserver3D : public zs::Cloneable<UITextObserver3D, Observer> {
public:
    void OnLanguageChanged(const std::string& text) override;
};
class TextObserver : public zs::Cloneable<TextObserver, Observer> {
public:
    void OnLanguageChanged(const std::string& text) override;
};

// Picture observers ignore the text and show the picture of the current language.
class ImageObserver : public zs::Cloneable<ImageObserver, Observer> {
public:
    zs::UiImage* targetImg = nullptr;
    std::vector<std::string> sourceSprites; // one icon name per language
    void OnLanguageChanged(const std::string& text) override;
    void Remap(const zs::ObjectMap& map) override;
};
class SpriteeObserver : public zs::Cloneable<SpriteeObserver, Observer> {
public:
    zs::UiImage* targetImg = nullptr;
    std::vector<std::string> sourceSprites;
    void OnLanguageChanged(const std::string& text) override;
    void Remap(const zs::ObjectMap& map) override;
};
