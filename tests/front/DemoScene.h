// A stand-in scene for the window while the game builds none of its own: a three-lane
// track streaming toward a unicorn of boxes, a few obstacles and coins, particles and a
// small menu canvas. Used by the front-end tests too. Delete it once the real scene exists.
#pragma once

namespace zs {
class Engine;
class GameObject;
} // namespace zs

namespace zs::render {
// Builds the scene under one root named "DemoScene" and returns it.
GameObject* BuildDemoScene(Engine& engine);
} // namespace zs::render
