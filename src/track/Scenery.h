// The world's motion beyond the track: the bend driver that makes the track curve left,
// right, up and down while the hero runs, the fog that closes in (and the distant city that
// fades) as a balloon lifts the hero, fence traffic lights, the turning sky and the plain
// rotators of scenery props. None of them saves anything; every draw here is cosmetic and
// comes from the engine's cosmetic stream, so the bending setting never changes the track.
#pragma once
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Render.h"


// One channel of the bend: its bounds, the range its rate is drawn from, its running rate.
struct BendChannel {
    float min = 0.0f, max = 0.0f;
    zs::Vec2 speed{-0.01f, 0.01f};
    bool mesRun = false;
    float value = 0.0f;
};

class CurvedController : public zs::Cloneable<CurvedController> {
public:
    zs::Camera* myCurved = nullptr;
    // horizontal bend, vertical bend, horizontal bias, vertical bias (in that order)
    BendChannel xBend, yBend, xBias, yBias;

    void Start() override;
    void FixedUpdate(float dt) override;
    // One step of one channel on `amount`.
    void StepChannel(BendChannel& c, float& amount);
};

class ChangeHeightFog : public zs::Cloneable<ChangeHeightFog> {
public:
    float maxHeight = 50.0f;
    zs::Vec2 fogOrigin{70.0f, 130.0f}; // taken from the camera's own fog at start
    zs::Vec2 fogMinValue{0.0f, 30.0f};
    std::vector<zs::MeshRenderer*> matBGFakeCity; // the distant city's looks
    zs::Color colorOrigin = zs::Color::White();

    void Start() override;
    void FixedUpdate(float dt) override;
    void ResetValue();
    void OnDestroy() override;
    inline static ChangeHeightFog* live = nullptr; // the run camera's, set where the game puts it in
    // Fog start, end and city alpha for a hero height.
    static void Values(float height, float maxHeight, zs::Vec2 origin, zs::Vec2 minValue, float& start, float& end,
                       float& alpha);

private:
    zs::Camera* Cam() const;
};

class ChangeLightFence : public zs::Cloneable<ChangeLightFence> {
public:
    zs::Color lightRed = zs::Color::Hex(0xff2a2a), lightGreen = zs::Color::Hex(0x2aff5a),
              lightYellow = zs::Color::Hex(0xffd21a);
    bool hasYellow = true;
    zs::Vec2 timeChange{5.0f, 10.0f};
    bool lightRedNow = true, lightYellowNow = false;
    zs::MeshRenderer* myMesh = nullptr; // the lamp (taken at start when unset)

    void Start() override;
    void UpdateNewLight();
    bool Call(std::string_view method) override;
    void Remap(const zs::ObjectMap& map) override { myMesh = map.MapComponent(myMesh); }
};

class RotateSkyBox : public zs::Cloneable<RotateSkyBox> {
public:
    zs::Camera* myMatSky = nullptr; // the camera that draws the sky
    float speed = 1.0f;
    void Update(float dt) override;
};

class RotateQuads : public zs::Cloneable<RotateQuads> {
public:
    float speedRotate = 100.0f;
    void FixedUpdate(float dt) override;
};

class Rotate : public zs::Cloneable<Rotate> {
public:
    zs::Vec3 angle{0.0f};
    void Start() override;
    void Update(float dt) override;
};
