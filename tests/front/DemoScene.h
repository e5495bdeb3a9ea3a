// A small fixed scene for the renderer's tests: a three-lane track streaming toward a
// unicorn of boxes, a few obstacles and coins, particles and a small menu canvas.
#pragma once

namespace zs {
class Engine;
class GameObject;
} // namespace zs

namespace zs::render {
// Builds the scene under one root named "DemoScene" and returns it.
GameObject* BuildDemoScene(Engine& engine);
} // namespace zs::render
