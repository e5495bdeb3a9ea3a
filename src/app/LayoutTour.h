// The layout tour (--layout-tour DIR): the window game walks through its main screens by
// itself (the daily reward, the menu, the settings dialog, the spin wheel, the free rewards, the beginner's gift, a run's HUD, the window resized
// while the run goes on, the results page, the menu at the new size) and at each one draws
// the frame at every text size, writing the picture and what lies where:
//   DIR/<screen>_<text size>.png
//   DIR/<screen>_<text size>.txt:
//     screen W H
//     button NAME X Y W H REACHABLE COVER       (screen pixels, y up; COVER: a tap-anywhere area)
//     text NAME PAGE BX BY BW BH LX LY LW LH [BUTTON X Y W H]
//       (PAGE 1 for a text of the screen's own page; B…: its box; L…: its letters; then the
//        button it sits on, when it sits on one)
// The layout test reads these files; a person looks at the pictures.
#pragma once
#include <string>
#include <vector>

#include "app/Autoplay.h"

namespace zs {
class Engine;
class GameObject;
namespace render {
class GlRenderer;
}
} // namespace zs

class LayoutTour {
public:
    LayoutTour(zs::Engine& engine, zs::render::GlRenderer& renderer, std::string dir, int resizeWidth, int resizeHeight);
    // After each game frame: moves the tour on (the bot plays only where the tour lets it)
    // and captures the screen it has reached.
    void AfterFrame();
    // A window size the tour asks for now (once); false when none.
    bool TakeResize(int& width, int& height);
    bool Done() const { return step_ >= kSteps; }
    // What went wrong (a screen never reached, a file not written); empty when all went well.
    const std::string& error() const { return error_; }

private:
    enum Step { Daily, Menu, Settings, Spin, Free, Gift, Hud, HudResized, Results, MenuResized, kSteps };
    bool Reached(zs::GameObject*& page);
    void Capture(const char* name, zs::GameObject* page);
    void Next();

    zs::Engine& engine_;
    zs::render::GlRenderer& renderer_;
    std::string dir_;
    int resizeW_, resizeH_;
    bool resizeAsked_ = false, resizePending_ = false;
    Autoplay bot_;
    int step_ = Daily;
    int settled_ = 0;      // frames the screen of this step has been up
    long long frames_ = 0; // frames in this step
    std::string error_;
};
