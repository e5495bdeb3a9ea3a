// The missions' authored content (data/missions/): the 18 mission rows (names, icons,
// description and toast texts), the mission-of-the-day item kinds (icon and track model),
// the block letters of the challenge and the limits on what the service may ask.
// Loading validates everything and names file, line and entry of the first fault.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Render.h"
#include "missions/DailyOffers.h"
#include "missions/MissionList.h"

namespace zs {
class Engine;
class GameObject;
} // namespace zs

namespace missions {

struct ModelPart {
    zs::Shape shape = zs::Shape::Box;
    zs::Vec3 pos{0.0f}, size{1.0f}, rot{0.0f};
    zs::Color color = zs::Color::White();
};

struct ItemKind {
    int index = 0;
    std::string name, icon;
    std::vector<ModelPart> parts;
};

struct LetterShape {
    std::string letter;             // one capital letter
    std::vector<std::string> rows;  // 'X' filled, '.' empty; all rows of equal width
};

struct MissionsContent {
    std::vector<KindTexts> kinds;  // 18, in kind order
    std::vector<ItemKind> items;   // in index order from 0
    std::vector<LetterShape> letters;
    zs::Color letterColor = zs::Color::Hex(0xffc61a);
    OfferLimits limits;
    float requestTime = 0.1f, maxTime = 10.0f;
};

std::string MissionsDataDir();   // <content>/missions

// Reads kinds.txt, items.txt, letters.txt and limits.txt from `dir`. False with
// `error` = "<file>:<line>: <entry>: <what is wrong>" on the first fault.
bool LoadMissionsContent(const std::string& dir, MissionsContent& out, std::string& error);

// Builds the track models under `holder` (kept inactive): one per item kind, one per
// letter. A model is a set of coloured shapes about one unit tall, centred on its origin.
zs::GameObject* BuildItemModel(zs::Engine& e, const ItemKind& kind, zs::GameObject* holder);
zs::GameObject* BuildLetterModel(zs::Engine& e, const LetterShape& letter, zs::Color color, zs::GameObject* holder);

// The letter a model is looked up by: ASCII lower case shares the capital's model.
std::string LetterKey(const std::string& letter);

} // namespace missions
