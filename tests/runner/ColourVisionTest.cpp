// The colour-safe look: its pairs stay apart for the common red-green deficiencies, and the
// parts take it as they are shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/state/Settings.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Render.h"
#include "runner/ColourVision.h"
#include "runner/ItemLooks.h"

namespace {
using Matrix = float[3][3];
// Full-strength protanopia and deuteranopia on linear RGB (Machado, Oliveira and Fernandes).
const Matrix kNormal = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const Matrix kProtan = {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}};
const Matrix kDeutan = {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}};

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// CIE L*a*b* of a colour as seen through the matrix.
std::array<float, 3> Lab(zs::Color c, const Matrix& m) {
    const float in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    float v[3];
    for (int i = 0; i < 3; ++i) v[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0f, 1.0f);
    const float x = (0.4124f * v[0] + 0.3576f * v[1] + 0.1805f * v[2]) / 0.95047f;
    const float y = 0.2126f * v[0] + 0.7152f * v[1] + 0.0722f * v[2];
    const float z = (0.0193f * v[0] + 0.1192f * v[1] + 0.9505f * v[2]) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}
float Distance(zs::Color a, zs::Color b, const Matrix& m) {
    const auto p = Lab(a, m), q = Lab(b, m);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// The closest pair of `colours` under any of the three sights, with its names.
std::pair<float, std::string> ClosestPair(const std::vector<std::pair<std::string, zs::Color>>& colours) {
    std::pair<float, std::string> worst{1e9f, ""};
    const std::pair<const Matrix*, const char*> sights[] = {{&kNormal, "normal"}, {&kProtan, "protanopia"}, {&kDeutan, "deuteranopia"}};
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j)
            for (const auto& [m, name] : sights)
                if (const float d = Distance(colours[i].second, colours[j].second, *m); d < worst.first)
                    worst = {d, colours[i].first + " / " + colours[j].first + " (" + name + ")"};
    return worst;
}

constexpr float kApart = 15.0f; // ΔE*ab: told apart at a glance

const TypeItems kPickUps[] = {TypeItems::coin,   TypeItems::key,        TypeItems::sneaker,  TypeItems::magnet,
                              TypeItems::jetpack, TypeItems::xpoint,    TypeItems::hoverboard, TypeItems::mysteryBox};
} // namespace

TEST(ColourSafe, PickUpsAndWarningsStayApartUnderRedGreenDeficiencies) {
    for (bool safe : {false, true}) {
        std::vector<std::pair<std::string, zs::Color>> items;
        for (TypeItems k : kPickUps) items.push_back({TypeItemsName(k), ItemMainColour(k, safe)});
        const auto [d, pair] = ClosestPair(items);
        if (safe) EXPECT_GE(d, kApart) << pair;
        else EXPECT_LT(d, kApart) << "the usual look already held apart: " << pair; // what the safe look mends
    }
    std::vector<std::pair<std::string, zs::Color>> warnings;
    for (const char* role : {"low", "high", "full", "slow"}) {
        zs::Color c;
        ASSERT_TRUE(WarningColour(role, c)) << role;
        warnings.push_back({role, c});
    }
    const auto [d, pair] = ClosestPair(warnings);
    EXPECT_GE(d, kApart) << pair;
    zs::Color unused;
    EXPECT_FALSE(WarningColour("ground", unused)); // the scenes keep their own ground
}

// A look built with the usual colours takes the safe ones as it is shown again, and back.
TEST(ColourSafe, PartsSwitchWhenShown) {
    zs::SimClock clock;
    zs::Engine engine{&clock};
    zs::GameObject* visual = engine.CreateObject("Visual");
    ASSERT_TRUE(BuildItemLook(visual, TypeItems::xpoint));
    zs::GameObject* part = visual->GetChild(0);
    auto* mesh = part->GetComponent<zs::MeshRenderer>();
    ASSERT_NE(part->GetComponent<ColourSwap>(), nullptr);
    EXPECT_EQ(mesh->color, ItemMainColour(TypeItems::xpoint, false));
    GameSettings::Get().colourSafe = true;
    visual->SetActive(false);
    visual->SetActive(true);
    EXPECT_EQ(mesh->color, ItemMainColour(TypeItems::xpoint, true));
    GameSettings::Get().colourSafe = false;
    visual->SetActive(false);
    visual->SetActive(true);
    EXPECT_EQ(mesh->color, ItemMainColour(TypeItems::xpoint, false));
}
