// The character page: a turning model of the character or board shown, a strip of thumbnails
// that fills in one per physics step, and the buy, select and unlock controls of each route
// (coins, the 48-hour wait and get-now of "002", the video of "005", the video goals of
// "011"…"013"). The run reads only Modules::codeHeroUse and codeSkisUse.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/pages/DeviceTools.h"
#include "core/pages/MessageTexts.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class Engine;
class GameObject;
class UiText;
class UiImage;
} // namespace zs
class PageConstructHero;


// One thumbnail of the strip.
class ChangeImageClick : public zs::Cloneable<ChangeImageClick> {
public:
    std::string codeObject;
    bool boards = false;
    float scaleShowThum = 1.0f, scaleShowSelectedThum = 1.2f;
    zs::GameObject* model = nullptr; // the 3D thumbnail
    zs::UiImage* frame = nullptr;
    PageConstructHero* page = nullptr;
    void OnClick();
    void OpenImageFront();
    void CloseImageFront();
    void OnDestroy() override;
};

// A video goal's button (goals 1, 2, 3 for "011", "012", "013").
class HeroItem : public zs::Cloneable<HeroItem> {
public:
    int Id = 1;
    int Max = 7;
    zs::UiText* txt = nullptr;
    void Refresh();
    void OnClick();
};

class PageConstructHero : public zs::Component {
public:
    // --- state
    std::string codeHeroChoose = "001", codeSkisChoose = "001";
    int indexChooseHero = 0, indexChooseSkis = 0;
    bool mesLoadListHero = false, mesLoadListSkis = false;
    int runLoadListHero = 0, runLoadListSkis = 0;
    zs::GameObject *heroChooseShow = nullptr, *heroNowForIntro = nullptr;
    std::string LastcodeHero, LastSkinCode;
    bool showErrorHero = false, showErrorSkis = false;
    std::string valueOriginButBuyHero = "10000", valueOriginButBuySkis = "10000";
    zs::Color colorOriginButBuyHero = zs::Color::White(), colorOriginButBuySkis = zs::Color::White();
    zs::Color colorError = zs::Color::Hex(0xff5050);
    int64_t savedTime = 0;
    std::vector<zs::Vec3> pointRotationHero{{0, 160, 0}, {0, 180, 0}, {0, 200, 0}};
    bool showingBoards = false;

    // --- controls
    zs::GameObject *panelHero = nullptr, *panelSkis = nullptr, *stage = nullptr, *listHolder = nullptr;
    zs::UiText *textNameHero = nullptr, *textValueHero = nullptr, *textStatusHero = nullptr;
    zs::UiText *textNameSkis = nullptr, *textValueSkis = nullptr, *textStatusSkis = nullptr;
    zs::GameObject *buttonBuyHero = nullptr, *costStripHero = nullptr, *unlockedStripHero = nullptr, *tickHero = nullptr;
    zs::GameObject *buttonBuySkis = nullptr, *costStripSkis = nullptr, *unlockedStripSkis = nullptr, *tickSkis = nullptr;
    zs::GameObject *panelUnicorn2 = nullptr, *panelUnicorn5 = nullptr, *buttonVIP = nullptr;
    zs::UiText* textTimer2 = nullptr;
    zs::GameObject *ObjBtnVideo_7 = nullptr, *ObjBtnVideo_15 = nullptr, *ObjBtnVideo_20 = nullptr;
    zs::GameObject *stripHero = nullptr, *stripSkis = nullptr;
    std::vector<ChangeImageClick*> entriesHero, entriesSkis;
    std::vector<std::pair<zs::UiText*, const AllLanguages::Texts*>> labels;

    static zs::GameObject* Build(zs::Engine& engine);
    static PageConstructHero* Find(); // on Modules::containHeroConstruct

    void CallStart();
    void ButtonBuyHeroClick(bool playAudio);
    void ButtonBuySkisClick(bool playAudio);
    void ButtonHeroClick(const std::string& codeHero);
    void ButtonSkisClick(const std::string& codeSkis);
    void ButtonCoinHeroClick();
    void ButtonCoinSkisClick();
    void LoadHeroChoose();
    void LoadSkisChoose();
    void CheckTimerUnlock();
    void Unicorn_2_GetNow_Click();
    void Unicorn_5_GetNow_Click();
    void Unicorn_2_IAP_Success();
    void Unicorn_5_IAP_Success();
    void VIPSuccess();
    void RefreshAfterGrant();
    void OnCharactersGranted(); // the RefeshHeroUnLock listener without a goal id
    void SyncOwned();           // the owned list as this page has counted it
    void OnHeroGoalMet(int id); // the RefeshHeroUnLock listener
    void ButtonVIPClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonShopClick();
    void ButtonFreeStuffClick();
    void ButtonRankClick();
    void ButtonMoreGamesClick();
    void ShowMessageErrorHero(const std::string& text);
    void ShowMessageErrorSkis(const std::string& text);
    void ChangeAllLanguage();
    void ReportAchievement(const char* id);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate(float dt) override;
    void Update(float dt) override;
    LanguageSubscription languageSubscription;

    // Where a canvas point (reference units from the centre) lies at `depth` in front of the
    // camera, in the camera's own frame; the stage hangs under the camera.
    zs::Vec3 StagePoint(zs::Vec2 canvas, float depth) const;

private:
    void BuildEntry(bool boards, int index);
    void ClearList(bool boards);
    void ShowSelected(bool boards, bool selected);
    void GoToShop();
    void Leave();
    int HeroPrice(const std::string& code) const;
    zs::GameObject* canvasRoot_ = nullptr;
    zs::GameObject* stageModel_ = nullptr; // big board model on the boards tab
    std::vector<zs::GameObject*> hidden_; // roots hidden while the page shows
    // Stage copies made once per roster model (by its id) and shown again, reset as fresh.
    struct ShownCopy {
        uint64_t source = 0;
        zs::GameObject* copy = nullptr;
    };
    std::vector<ShownCopy> shownCopies_;
    zs::GameObject* StageCopy(zs::GameObject* model);
    std::vector<std::string> knownOwned_; // owned characters already counted
};
