// The ten hoverboards as models: each a copy of the game's board with its own deck colour and
// a decoration of its own, carrying a SkisController with its code, price and name index.
// They fill Modules::listSkisUse; the run's hero rides the one of Modules::codeSkisUse.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class Engine;
class GameObject;
} // namespace zs

class SkisController : public zs::Cloneable<SkisController> {
public:
    std::string idSkis = "001";
    int costSkis = 0;
    int noteSkis = 0;
    std::string iconSale;
};

// Turns its object about the local Z axis every physics step while started; stopping puts
// the rest angle (its placed local angles) back.
class RotateZModels : public zs::Cloneable<RotateZModels> {
public:
    float speedRotate = 100.0f; // degrees per second
    bool startStatus = false;
    zs::Vec3 originAngle{0.0f};
    void StartRotate() { startStatus = true; }
    void StopRotate();
    void FixedUpdate(float dt) override;
};

// Builds the boards of the shop content under a hidden holder (once). Returns how many.
int BuildBoardModels(zs::Engine& engine);
// The board model of `code` in Modules::listSkisUse, or null.
zs::GameObject* FindBoardModel(const std::string& code);
