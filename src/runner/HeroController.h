// The hero of a run: three lanes at x = moveLeftRight × lane, jumps, falls, rolls and the
// bounce back after a side hit, the queue of one swipe, and the choice of clip. The hero
// never moves forward (the track streams past at z = 0). Code-driven moves advance toward a
// target and never pass it; falls are left to gravity after a downward velocity change.
//
// Split by concern, each file calling only those listed after it: HeroStep.cpp (the frame
// step, ReStart, display mode, timed calls, the rise's and bounce back's steps),
// HeroCollision.cpp (contact faces and what each leads to), HeroCrash.cpp (stumble, crash,
// revive offer, board break), HeroItems.cpp (pick-ups, power-up starts, the start of a
// board ride), HeroSky.cpp (balloon flight, bonus road), HeroItemsEnd.cpp (power-up ends),
// HeroSkis.cpp (the board's clips and end, wall-ride sparks), HeroMovement.cpp (lanes, rise,
// roll, bounce back, ground queries, the return to the run), HeroAnimation.cpp (clip
// tables), HeroCamera.cpp (camera follow) and HeroController.cpp (life cycle, accessors the
// parts share, the tutorial texts). HeroBuild.cpp builds the hero's objects, HeroLook.cpp
// its model and skin. The timer panels (PanelShowUseItem) are told what to end when they
// open. What the hero asks of the pages (game over, revive offer, run report) goes through
// Services.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/Enums.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Recycled.h"
#include "runner/CharacterData.h"

namespace zs {
class Input;
class Engine;
class ClipPlayer;
class UiText;
class Rigidbody;
class Collider;
class GameObject;
} // namespace zs
class BarrierInformation;
class CameraController;
enum class TypeFalling : int; // front 0, back 1, backScene 2, policeCatch 3 (obstacles)

class HeroController : public zs::Component, public HeroTuning, public HeroClipSet {
public:
    // --- references (set when the character is built)
    zs::ClipPlayer* aniHero = nullptr;
    zs::GameObject* pointCheckRay = nullptr; // at the feet: ground and ceiling rays start here
    zs::GameObject* myCollider = nullptr;    // holds the collision shape; squashed while rolling
    zs::GameObject* mySkis = nullptr;        // board model hung on the hero when a board is ridden
    zs::GameObject* myWings = nullptr;
    zs::GameObject* pointShowHero = nullptr;
    zs::GameObject* skisHide = nullptr;      // board shown with the hoverboard run clips, when set
    zs::GameObject *modelIdelStun = nullptr, *modelIdelWin = nullptr, *modelIdelLose = nullptr;
    std::vector<zs::GameObject*> listObjectHide;

    // --- shop data of the character
    std::string idHero = "001";
    std::string codeBody = "N01";
    int costHero = 10000;
    int noteHero = 0; // index into the character page's name table
    std::string iconSale, voiceHero;

    // --- motion state
    int numberLaneOld = 0;         // lane the hero is in (-1, 0, 1)
    int numberLaneNew = 0;         // lane being moved to; -2 or 2 against the outer wall
    bool doneMoveLeftRight = true; // no lane change in progress
    bool mesStartMove = false;     // a lane change is being animated
    bool stopMoveLeftRight = false;
    int sightCheckMove = 1;
    float speedMove = 1.0f;
    int addMoreMove = 0;           // queued swipe: 0 none, 1 left, 2 right, 3 up, 4 down
    bool doneJumpHero = true;      // no jump in progress (cleared at take-off, set on landing or roll)
    bool mesStartJump = false;     // a rise is being animated
    float speedJump = 1.0f;
    float maxHeightJump = 100.0f;
    float timeBeginJump = 1.0f;    // divisor of the rise speed: 1.0 at take-off, grows to 1.5
    float timeLerpJump = 100.0f;
    float countTimeFallNormal = 0, countTimeFallPower = 0, countTimeFallJumper = 0;
    float timeFallNormal = 0.2f, timeFallPower = 0.3f, timeFallJumper = 2.0f;
    bool checkFalling = false;     // airborne after an apex or a ledge: the next ground contact lands
    bool isDown = false;           // rolling
    float originScaleX = 1, originScaleY = 1, originPointY = 0.5f;
    bool doneBackHero = true;
    bool mesStartBack = false;
    float speedBack = 1.0f;
    int sightCheckBack = 1;
    zs::Vec3 oldPointBefore{0.0f}; // last safe position; its x is where a bounce back returns
    int handleJumpSkisWall = 0;    // board wall ride: 0 none, 1 wall at the left, 2 at the right
    StatusHero statusHero = StatusHero::run;
    TypeAniRun typeAniRun = TypeAniRun::runNormal;   // run flavour: which clip family is used
    TypeAniRun mesAniRunNow = TypeAniRun::runNormal; // kind of the clip now playing
    int onlyShowMenu = 0;          // 0 run; 1 display without body; 2 also without shadow
    bool overBonusRoad = false, hideMeshBonus = false;

    // --- contact state kept by the collision side
    uint64_t checkEnterExitCol = 0;            // identity of the ground object last landed on
    zs::RecycledVector<zs::Collider*> listCollCheck; // obstacles near a side hit (bounce-back check)
    TypeCollider typeCollider = TypeCollider::front; // face of the last contact (HeroCollision.cpp)
    zs::ObjectHandle myBarrier;   // object whose obstacle data the last contact touched; empty: none
    zs::ObjectHandle skisNow;     // the board under the hero (its wall-ride sparks)
    zs::ObjectHandle itemCamera;  // a temporary camera target of a pick-up; dropped at a crash
    bool skisBroken = false;      // the board broke and its timer panel has not ended it yet

    // ================= commands (touch input and the queue) =================
    void MoveLeft(bool checkMoreMove);
    void MoveRight(bool checkMoreMove);
    void MoveUp(bool checkMoreMove);
    void MoveDown(bool checkMoreMove);
    void AutoControlLast();

    // ================= run life =================
    void ReStart();
    void ResetStatus();
    void SetupShowMenu(int indexValue);
    float CallAniMenu(const std::string& clip, float speedAni, bool loopAni);

    // ================= motion =================
    void JumpHero();
    void AddForceHero(float value);
    void RemoveForceHero(bool sleep);
    void SetRigibodyNormal();
    bool ResetDown(bool addFore, bool checkDown);
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    void BackHero(float timeMore);
    void HandleBackHero(float timeMore);
    void HandleOnTerrain();   // landing, called by the collision side
    void HandleExitTerrain(); // the ground object last landed on is left
    bool CheckNearGround(float heightCheck);
    float GetGroundNear();
    void CheckCeintBlock();

    // ================= clips =================
    void CallAniNew(const std::string& clip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);
    void CallAniNew(const ClipList& clips, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);
    void SetReturnRunBasic(bool autoReturn);
    void SetAniFalling();
    void SetAniAfterFall();
    void ReturnRunBasic();
    const std::string& PickClip(const ClipList& clips);
    const ClipList* RunClipFor(TypeAniRun flavour) const; // run clips of a run flavour, null for others
    void PlayRunClip(); // the run clip of typeAniRun

    // ================= operations of the collisions, power-ups, board, camera, bonus road =====
    void UseSkis();
    void UpdateFarEnemy();
    void ColliderWithBarrier(TypeFalling typeDie);
    void RebornSkis();
    void GetCollWhenBack();
    void RemoveJumperItem(bool setAni);
    void RemoveRocketItem(bool setAni);
    // Called when a flight's timer panel goes: the jetpack or hoverbike ends now unless its
    // rise is still under way (that path drops the hero itself after the hold at the top).
    void EndFlightPastItsTimer();
    void RemoveCableItem(bool setAni);
    void ResetItemUse();
    void RunFunctionItem(TypeItems type, float x, bool useBuy);
    bool HasItemTimerPanel(TypeItems type) const; // a power-up's timer panel is open
    void SetDownBonusRoad(int typeAni);
    void CheckBalloonClips();                    // clip check in a balloon flight
    bool IsBonusRoadTrap(zs::GameObject* obj, bool& trapStarted) const;
    const BarrierInformation* ObstacleData(zs::GameObject* obj) const;
    bool ObstacleNeverDestroy(const BarrierInformation* info) const;
    void ResetCameraFollow();                    // camera timeFollow = originTimeFollow
    void SetCameraFollow(float timeFollow);
    void TiltCameraDown(float degreesPerSecond, float dt);
    void RemoveShadow();
    CameraController* RunCamera(); // the scene's run camera (found once, then kept)

    // ================= pick-ups, power-ups and the board (HeroItems.cpp, HeroItemsEnd.cpp, HeroSkis.cpp)
    std::string valueChallenge;          // letter of the last challenge item touched
    int indexChallenge = -1;             // its place in the word
    zs::ObjectHandle itemCameraParent;   // its track block, which gets it back afterwards
    zs::UiText* currentText = nullptr;   // event-collectable counter being animated
    int collectedCount = 0, targetCount = 0;
    zs::Vec3 resetPos{-500.0f, 0.0f, 0.0f}; // rest position of the heart counter

    void OnTriggerEnter(zs::Collider* other) override;
    void SetLaneFollowItem(float pointItems);
    void CreateEffectItemFly(float speedMore);
    void RemoveEffectItemFly();
    void SetAniAddRocket();
    void SetAniAddCable();
    void SetAniAddJumper();
    void SetAniAddBonus();
    void SetAniAddMagnet();
    void SetAniRemoveMagnet();
    void SetAniRemoveJumperRocketCable();
    void RemovePowerItem();
    void RemoveMagnetItem(bool setAni);
    void RemoveXPointItem();
    void RemoveProgress(TypeItems codeItem);
    void RemoveSkisItem(bool setAni);
    void SetAniRemoveSkis();
    bool CheckAniAllowSkis() const;
    void OnHeroWings();
    void CallWingsLongJumpAni();
    void ResetCollectablesPosition();
    void UpdateCollectableText();
    void ReturnItemCamera(); // camera back on the hero; the followed gate back under its block
    static void ShowXPoint(); // the score multiplier's text
    // ================= contacts and crashes (HeroCollision.cpp, HeroCrash.cpp) =================
    TypeCollider ClassifyContact(const zs::Collision& c); // also remembers the ground and obstacle
    void ColliderObjectSlowSpeed();   // stumble
    void ShowBoxSaveMe();             // the revive offer, timed after a crash
    void SetBackObjectFollow();       // camera back on the hero
    void ShowPanelCrack();            // clip event: cracked-screen overlay
    void SetStopGame();               // clip event: freeze the run
    void RemoveItemTimerPanels(TypeItems type); // ends a power-up by closing its timer panels
    void PlaySparksSkis(bool leftSide);          // the board's wall-ride sparks
    void BalloonLandEarly();                     // ground under a balloon flight

    // ================= balloon flight and bonus road (HeroSky.cpp) =================
    float timeCoverBonus = 0.6f; // how long the cover panel takes to close when it cannot tell
    float coverWaited = 0.0f;    // time CheckEffectBonusDone has waited for the cover
    int balloonScenes = 0;       // scene switches of the flight under way (one per flight)
    void SetBalloonState();
    void SetAniAddBalloon();
    void ResetTelopertState();
    void ShowSmokeEffect();
    void DestroyObstacleDelay();
    void CheckEffectBonusDone();
    // Every frame at the top of the bonus launch: waits for the track, then drops the hero
    // onto the bonus road; or covers the screen and lays the bonus scene.
    void BonusApex(float dt);
    void StepBalloon(float dt); // the climb under the balloon
    // The run reset and home from pause: nothing of a flight or a bonus road may fire later.
    void CancelSkyCalls();
    bool CallSky(std::string_view method);
    static bool CoverShown(); // the cover panel is in its covering state
    bool CallCrash(std::string_view method);     // the named operations of this group
    void FixedUpdate(float dt) override;

    // ================= engine callbacks =================
    // The run's hero is a copy of the character's model: the copy keeps every value and
    // points at its own parts.
    std::unique_ptr<zs::Component> Clone() const override { return std::make_unique<HeroController>(*this); }
    void Remap(const zs::ObjectMap& map) override;
    void Awake() override;
    void Update(float dt) override;
    void OnCollisionEnter(const zs::Collision& c) override; // HeroCollision.cpp
    void OnCollisionExit(const zs::Collision& c) override;  // HeroCollision.cpp
    bool Call(std::string_view method) override;
    // Tuning and clips of a character file; the clips go into aniHero.
    void ApplyCharacter(const CharacterData& data);

    zs::Vec3 Position() const;
    void SetPosition(const zs::Vec3& p);
    zs::Rigidbody* body() const;
    float LaneX() const { return moveLeftRight * static_cast<float>(numberLaneOld); }
    bool FlightActive() const; // trampoline, jetpack or hoverbike
    static bool IsRunClip(TypeAniRun t) { return t >= TypeAniRun::runNormal && t <= TypeAniRun::runJumper; }
    static bool IsJumpClip(TypeAniRun t) { return t >= TypeAniRun::jumpNormal && t <= TypeAniRun::jumpSkisMagnetPower; }
    static bool IsJumpOrFallClip(TypeAniRun t) { return t >= TypeAniRun::jumpNormal && t <= TypeAniRun::fallJumper; }

private:
    void MoveHero(int direction);
    void RunMoveHero(float dt);
    void RunJumpHero(float dt);
    void RunBackHero(float dt);
    void SetDoneMoveLeftRight();
    void SetDoneBackHero();
    void SetFallJumpHero(float dt);
    void LiftSlowDown();
    void StartBack(float timeMore);
    void PlaySideClip(int direction);
    void RemoveGuide();
    void SetGuide(int step, float arrowAngle); // the step's line in the player's language
    zs::Vec3 RayOrigin() const;
    zs::ObjectHandle cameraObject_;
};

// The balloon the hero hangs under (one for the game) and the cover panel of the bonus
// road's change of scene (Modules::panelBGEffectBonus, closing in `seconds`).
void BuildBalloonModel(zs::Engine& e);
zs::GameObject* BalloonModel();
void BuildBonusCover(zs::Engine& e, float seconds);
// The tutorial's key hint under its arrow: the key (or button) of the step's move.
void ShowGuideKeyHint(zs::GameObject* guidePanel, int step, const zs::Input& input);
// The cover's colour at the chosen effect level (bright at high, calmer below).
zs::Color BonusCoverColor();

