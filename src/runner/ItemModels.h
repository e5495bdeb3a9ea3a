// How power-up models hang on a character: per body shape, the skeleton node to hang on and
// the local placement. Entries come from data/items.txt (see its header for the format).
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class DataErrors;
class Engine;
}

struct SetupItemBody {
    std::string codeBody;    // matched against the character's codeBody
    std::string nameBoneAdd; // node to hang the model on
    zs::Vec3 localPoint{0.0f}, localAngle{0.0f}, localScale{1.0f};
};

class ItemAddHero : public zs::Cloneable<ItemAddHero> {
public:
    zs::RecycledVector<SetupItemBody> setupItem; // recycled room: the copy hung on the hero reuses it
};

// A board skin: the shape and colour the board's deck takes.
struct SetupMeshHoverboard {
    std::string id;          // skin code "001" ...
    std::string mesh;        // "box", "ramp", "cylinder", "sphere", "cone"
    zs::Color material = zs::Color::White();
};

// On the board model: each time it is shown, its deck takes the skin in use.
class ChangeMeshHoverboard : public zs::Cloneable<ChangeMeshHoverboard> {
public:
    zs::RecycledVector<SetupMeshHoverboard> listHoverboard;
    void OnEnable() override { Apply(); }
    void Apply(); // skin Modules::codeSkisUse; no match keeps the look
};

// What data/items.txt holds, by model name ("Skis", "ShoeLeftFront", "Magnet", ...).
struct ItemModelData {
    struct Model {
        std::string name;
        std::vector<SetupItemBody> bodies;
        bool hasMagnet = false;
        int magnetKind = 0; // TypeMagnet
        float radiusMagnet = 10.0f, speedMove = 0.1f, radiusEnd = 0.1f;
    };
    std::vector<Model> models;
    std::vector<SetupMeshHoverboard> skins;
    const Model* Find(const std::string& name) const;
};

// Reads the text; malformed lines are logged (file and line) and skipped.
ItemModelData ParseItemModelData(const std::string& text, const std::string& fileName);
// Reads the file; false when it is missing or holds a fault (each added to `errors`, or
// logged). Every model must be given.
bool LoadItemModelData(const std::string& path, ItemModelData& out, zs::DataErrors& errors);
bool LoadItemModelData(const std::string& path, ItemModelData& out);
// Puts the entries on the record's power-up models (itemSkis, itemShoe…, itemMagnet,
// itemRocket, itemCable), with the magnets and the board skins.
void ApplyItemModelData(const ItemModelData& data);
