/*
 * Builds the language dialog and fills it with one row per supported language.
 * BuildLanguageListPage makes the hidden page once, with a template row; StartShowMessage then
 * clones that template for each language and must be called to fill or refresh the list. A press
 * travels from the row's UiButton to ButtonLanguage::ClickButton, on to ChangeLanguage, which
 * applies the language, and ends in CloseListLanguage. Filling the rows does not show the dialog;
 * the caller activates the root.
 */
#include "localization/MessageListLanguage.h"

#include <string>
#include <vector>

#include "core/state/Modules.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "localization/LanguageSettings.h"

void MessageListLanguage::StartShowMessage() {
    // The player's language stays as it is: the list only shows the choices.
    const size_t lang = static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage));
    if (textTitle) {
        textTitle->text = AllLanguages::menuLanguage[lang];
        textTitle->font = zs::FontSlot::A;
    }
    if (!content) return;
    zs::GameObject* templateRow = content->Find("Item");
    // Every row but the template goes; detached first so the list is right at once.
    std::vector<zs::GameObject*> old;
    // Collected first, because detaching a row while walking children() would change the list
    // being walked.
    for (zs::GameObject* child : content->children())
        if (child != templateRow) old.push_back(child);
    for (zs::GameObject* row : old) {
        row->SetActive(false);
        row->SetParent(nullptr);
        engine().Destroy(row);
    }
    // Old rows are already gone at this point, so without a template the list ends up empty.
    if (!templateRow) return;
    templateRow->SetActive(false);
    int shown = 0;
    for (int i = 0; i < AllLanguages::kLanguageCount; ++i) {
        if (!AllLanguages::listSupport[static_cast<size_t>(i)]) continue;
        zs::GameObject* row = engine().Instantiate(templateRow, content);
        row->name = "Language_" + AllLanguages::listLangShort[static_cast<size_t>(i)];
        // Placed by the count of rows shown, not by language index, so skipped languages leave no
        // gap. With a spacing of 58 the third shown row sits 116 units below the template.
        if (auto* rect = row->GetComponent<zs::UiRect>())
            rect->anchoredPosition.y = templateRow->GetComponent<zs::UiRect>()->anchoredPosition.y - rowSpacing * shown;
        if (zs::GameObject* avatar = row->FindDeep("Avatar"))
            if (auto* img = avatar->GetComponent<zs::UiImage>()) img->icon = Localization::FlagIconName(i);
        if (zs::GameObject* name = row->FindDeep("Name"))
            if (auto* text = name->GetComponent<zs::UiText>()) {
                text->text = AllLanguages::listLanguage[static_cast<size_t>(i)];
                text->font = zs::FontSlot::A;
                // Each name uses its own language's font, as the rows mix scripts that the current
                // language's font may not cover.
                text->fontName = AllLanguages::listFontLangA[static_cast<size_t>(i)];
            }
        auto* button = row->GetComponent<ButtonLanguage>();
        // A template without a ButtonLanguage still works: the row gets one here.
        if (!button) button = row->AddComponent<ButtonLanguage>();
        button->indexLang = i;
        button->listBox = this;
        if (auto* ui = row->GetComponent<zs::UiButton>()) {
            // Cleared first so that the row has a single listener and one press applies the
            // language once. The captured button sits on the same row as the UiButton that calls
            // it.
            ui->RemoveAllListeners();
            ui->AddListener([button] { button->ClickButton(); });
        }
        // Shown only once filled in; the template it was cloned from is inactive.
        row->SetActive(true);
        ++shown;
    }
}

// The result of ApplyLanguage is not used: the list closes even when the index is refused and the
// language stays.
void MessageListLanguage::ChangeLanguage(int indexLang) {
    // The pressed row's language, not a fixed one.
    Localization::ApplyLanguage(indexLang);
    CloseListLanguage();
}

void MessageListLanguage::CloseListLanguage() {
    // Without a messageBox the component's own object is closed. With an Animator only the trigger
    // is set here and the object stays active; otherwise it is hidden at once, as happens for a
    // page from BuildLanguageListPage, which adds no Animator.
    zs::GameObject* box = messageBox ? messageBox : gameObject();
    if (auto* animator = box->GetComponent<zs::Animator>()) animator->SetTrigger("TriClose");
    else box->SetActive(false);
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

// Lets the two methods without arguments be called by name; false tells the caller that the name
// is not handled here.
bool MessageListLanguage::Call(std::string_view method) {
    if (method == "StartShowMessage") StartShowMessage();
    else if (method == "CloseListLanguage") CloseListLanguage();
    else return false;
    return true;
}

void ButtonLanguage::ClickButton() {
    if (listBox) listBox->ChangeLanguage(indexLang);
}

// Passes the list pointer through the clone's object map. For its own rows StartShowMessage sets
// listBox afterwards anyway.
void ButtonLanguage::Remap(const zs::ObjectMap& map) { listBox = map.MapComponent(listBox); }

namespace {
// Pivot equals anchor, so pos is the offset between the same point of parent and child. Anchor {1,
// 1} with {-14, -14} puts the close button's top right corner 14 units inside the box's corner.
zs::GameObject* Element(zs::GameObject* parent, const std::string& name, zs::Vec2 anchor, zs::Vec2 pos, zs::Vec2 size) {
    zs::GameObject* o = zs::Engine::Get().CreateObject(name, parent);
    auto* r = o->AddComponent<zs::UiRect>();
    r->anchor = anchor;
    r->pivot = anchor;
    r->anchoredPosition = pos;
    r->size = size;
    return o;
}
} // namespace

MessageListLanguage* BuildLanguageListPage(zs::GameObject* parent) {
    zs::GameObject* root = zs::Engine::Get().CreateObject("MessageListLanguage", parent);
    root->AddComponent<zs::UiRect>()->stretch = true;
    auto* dim = root->AddComponent<zs::UiImage>();
    dim->color = zs::Color(0, 0, 0, 0.6f);
    dim->raycastTarget = true; // the menu below takes no taps while the list is open

    zs::GameObject* box = Element(root, "Box", {0.5f, 0.5f}, {0, 0}, {440, 740});
    auto* boxImage = box->AddComponent<zs::UiImage>();
    boxImage->color = zs::Color::Hex(0x2B3A67);
    boxImage->cornerRadius = 24;
    boxImage->raycastTarget = true;

    zs::GameObject* title = Element(box, "Title", {0.5f, 1.0f}, {0, -18}, {360, 56});
    auto* titleText = title->AddComponent<zs::UiText>();
    titleText->fontSize = 34;
    titleText->outline = true;

    zs::GameObject* close = Element(box, "ButtonClose", {1.0f, 1.0f}, {-14, -14}, {52, 52});
    close->AddComponent<zs::UiImage>()->icon = "close";

    // Eleven rows need 10 * 58 + 52 = 632 units, which fits the height of 640. A larger row count
    // or spacing needs a taller content and box.
    zs::GameObject* content = Element(box, "Content", {0.5f, 1.0f}, {0, -90}, {400, 640});
    // The names "Item", "Avatar" and "Name" are looked up by StartShowMessage, so they must change
    // in both places.
    zs::GameObject* item = Element(content, "Item", {0.5f, 1.0f}, {0, 0}, {380, 52});
    auto* itemImage = item->AddComponent<zs::UiImage>();
    itemImage->color = zs::Color::Hex(0x4A5FA8);
    itemImage->cornerRadius = 12;
    item->AddComponent<zs::UiButton>();
    item->AddComponent<ButtonLanguage>();
    Element(item, "Avatar", {0.0f, 0.5f}, {14, 0}, {54, 36})->AddComponent<zs::UiImage>();
    zs::GameObject* name = Element(item, "Name", {0.0f, 0.5f}, {84, 0}, {280, 44});
    auto* nameText = name->AddComponent<zs::UiText>();
    nameText->align = zs::TextAlign::Left;
    nameText->fontSize = 26;
    item->SetActive(false);

    auto* list = root->AddComponent<MessageListLanguage>();
    list->messageBox = root;
    list->textTitle = titleText;
    list->content = content;
    close->AddComponent<zs::UiButton>()->AddListener([list] { list->CloseListLanguage(); });
    root->SetActive(false);
    return list;
}
