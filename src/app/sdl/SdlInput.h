// SDL events to the engine's input events: mouse and fingers as pointers in drawable pixels
// with y up, arrow keys / WASD as arrows, Escape as escape and back, and a game controller
// (d-pad and stick as arrows, A as a double tap at the screen centre, B as back).
#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Controls.h"
#include "engine/Input.h"

namespace zs::app {
class SdlInput {
public:
    SdlInput() { SetControls(Controls{}); }
    // The keys and buttons of each move; names SDL does not know are left out with a log
    // line naming them.
    void SetControls(const Controls& controls);
    // Adds the controller database file's mappings (a missing file adds none); the number added.
    static int LoadControllerDb(const std::string& path);
    // Window size in points and drawable size in pixels (they differ on high-DPI screens).
    void SetSizes(int windowW, int windowH, int drawW, int drawH);
    // Returns true when the event was input (and was queued on `input`).
    bool Translate(const SDL_Event& e, Input& input);
    // Releases queued, frame-delayed events (the taps of a synthesized double tap).
    void BeginFrame(Input& input);
    // Whether unplugging an open controller asks for the run's pause (Key::Pause); unset: yes.
    std::function<bool()> pauseOnPadLoss;
    // Lifts a held mouse button and stick (the app went to the background mid-drag).
    void ReleaseAll(Input& input);
    ~SdlInput();

private:
    void PushKey(Input& input, Key k, bool down);
    void DoMove(Input& input, Move m, bool down, bool escape);
    std::map<SDL_Keycode, Move> keys_;
    std::map<int, Move> buttons_;
    void DoubleTapAtCentre();
    struct Delayed {
        int frames;
        InputEvent event;
    };
    std::vector<Delayed> delayed_;
    std::vector<SDL_GameController*> pads_;
    int windowW_ = 540, windowH_ = 960, drawW_ = 540, drawH_ = 960;
    bool mouseDown_ = false;
    float lastX_ = 0, lastY_ = 0;
    int stickX_ = 0, stickY_ = 0; // -1, 0, 1 after the dead zone
    int padHeld_ = 0;             // bit per Move of the controller buttons held down
    uint64_t controlsSeen_ = 0;   // the engine's controls version these maps were made from
};
} // namespace zs::app
