// Shared pieces of the in-run dialogs: the open/close animation driven by the triggers
// "TriOpen" and "TriClose" (on real time, so it also plays while the game is frozen), and
// the common colours of the dialog look.
#pragma once
#include <string>

#include "engine/Math.h"

namespace zs {
class GameObject;
class Animator;
} // namespace zs

namespace dialog {
constexpr zs::Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr zs::Color kBox{0.16f, 0.22f, 0.42f, 0.97f};
constexpr zs::Color kGreen{0.22f, 0.72f, 0.30f, 1.0f};
constexpr zs::Color kOrange{0.96f, 0.58f, 0.12f, 1.0f};
constexpr zs::Color kBlue{0.20f, 0.52f, 0.92f, 1.0f};
constexpr zs::Color kGrey{0.45f, 0.47f, 0.52f, 1.0f};
constexpr zs::Color kGold{1.0f, 0.84f, 0.20f, 1.0f};

// Larger than the canvas so a shade or page background also covers the bars a screen of
// another aspect leaves around the 480 x 800 layout: up to 3:1 landscape (2400 wide at
// 800 high) and 1:4 portrait.
constexpr float kCoverW = 2400.0f, kCoverH = 2000.0f;

// Adds the animator: "TriOpen" plays "Open" (then holds "Shown"); "TriClose" plays "Close",
// whose end sends `closedMethod` to the object (the dialog hides itself there).
zs::Animator* AddOpenClose(zs::GameObject* root, const std::string& closedMethod);
// The shade over the whole screen and, on it, the dialog's box centred at `at`: the box.
zs::GameObject* ShadeAndBox(zs::GameObject* root, zs::Vec2 at, zs::Vec2 size, float radius = 24);
// Shows the dialog and fires "TriOpen".
void Open(zs::GameObject* root);
// Fires "TriClose" (the animator's end event hides it).
void Close(zs::GameObject* root);
} // namespace dialog
