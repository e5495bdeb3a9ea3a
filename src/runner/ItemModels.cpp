#include "runner/HeroController.h"
#include "runner/ItemModels.h"

#include <fstream>
#include <sstream>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "runner/HeroController.h"
#include "runner/MagnetController.h"

namespace {
bool ShapeByName(const std::string& n, zs::Shape& out) {
    static const std::pair<const char*, zs::Shape> names[] = {{"box", zs::Shape::Box},
                                                             {"ramp", zs::Shape::Ramp},
                                                             {"cylinder", zs::Shape::Cylinder},
                                                             {"sphere", zs::Shape::Sphere},
                                                             {"cone", zs::Shape::Cone}};
    for (auto& [k, v] : names)
        if (n == k) return out = v, true;
    return false;
}

bool ReadVec(std::istringstream& in, zs::Vec3& v) { return static_cast<bool>(in >> v.x >> v.y >> v.z); }
} // namespace

const ItemModelData::Model* ItemModelData::Find(const std::string& name) const {
    for (auto& m : models)
        if (m.name == name) return &m;
    return nullptr;
}

ItemModelData ParseItemModelData(const std::string& text, const std::string& fileName) {
    ItemModelData d;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto bad = [&](const char* why) { ZS_LOG_WARN("%s:%d: %s; line skipped", fileName.c_str(), number, why); };
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        if (word == "model") {
            ItemModelData::Model m;
            if (!(in >> m.name)) {
                bad("model needs a name");
                continue;
            }
            d.models.push_back(m);
        } else if (word == "body" || word == "magnet") {
            if (d.models.empty()) {
                bad("entry before any model line");
                continue;
            }
            auto& m = d.models.back();
            if (word == "body") {
                SetupItemBody b;
                if (!(in >> b.codeBody >> b.nameBoneAdd) || !ReadVec(in, b.localPoint) || !ReadVec(in, b.localAngle) ||
                    !ReadVec(in, b.localScale)) {
                    bad("body needs a code, a node and three triples");
                    continue;
                }
                m.bodies.push_back(b);
            } else {
                std::string kind;
                if (!(in >> kind >> m.radiusMagnet >> m.speedMove >> m.radiusEnd)) {
                    bad("magnet needs a kind, a radius, a speed and an end radius");
                    continue;
                }
                m.magnetKind = kind == "sneaker" ? 1 : kind == "hoverboard" ? 2 : 0;
                m.hasMagnet = true;
            }
        } else if (word == "skin") {
            SetupMeshHoverboard s;
            std::string colour;
            zs::Shape shape;
            if (!(in >> s.id >> s.mesh >> colour) || !ShapeByName(s.mesh, shape) || colour.rfind("0x", 0) != 0) {
                bad("skin needs an id, a shape name and a colour 0xRRGGBB");
                continue;
            }
            s.material = zs::Color::Hex(static_cast<uint32_t>(std::stoul(colour.substr(2), nullptr, 16)));
            d.skins.push_back(s);
        } else {
            bad("unknown entry");
        }
    }
    return d;
}

bool LoadItemModelData(const std::string& path, ItemModelData& out) {
    std::ifstream f(path);
    if (!f) {
        ZS_LOG_ERROR("%s: cannot be read; power-up models hang nowhere", path.c_str());
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    out = ParseItemModelData(ss.str(), path);
    return true;
}

void ApplyItemModelData(const ItemModelData& data) {
    const std::pair<const char*, zs::GameObject*> slots[] = {
        {"Skis", Modules::itemSkis},           {"ShoeLeftFront", Modules::itemShoeLeftFront},
        {"ShoeRightFront", Modules::itemShoeRightFront}, {"ShoeLeftBack", Modules::itemShoeLeftBack},
        {"ShoeRightBack", Modules::itemShoeRightBack},   {"Magnet", Modules::itemMagnet},
        {"Rocket", Modules::itemRocket},       {"Cable", Modules::itemCable}};
    for (auto& [name, obj] : slots) {
        if (!obj) continue;
        const ItemModelData::Model* m = data.Find(name);
        if (!m) {
            ZS_LOG_WARN("items data: no model '%s'; it hangs nowhere", name);
            continue;
        }
        auto* add = obj->GetComponent<ItemAddHero>();
        if (!add) add = obj->AddComponent<ItemAddHero>();
        add->setupItem = m->bodies;
        if (m->hasMagnet) {
            auto* mc = obj->GetComponent<MagnetController>();
            if (!mc) mc = obj->AddComponent<MagnetController>();
            mc->typeMagnet = static_cast<TypeMagnet>(m->magnetKind);
            mc->radiusMagnet = m->radiusMagnet;
            mc->speedMove = m->speedMove;
            mc->radiusEnd = m->radiusEnd;
        }
        if (std::string(name) == "Skis" && !data.skins.empty()) {
            auto* skin = obj->GetComponent<ChangeMeshHoverboard>();
            if (!skin) skin = obj->AddComponent<ChangeMeshHoverboard>();
            skin->listHoverboard = data.skins;
        }
    }
}

void ChangeMeshHoverboard::Apply() {
    for (const auto& s : listHoverboard) {
        if (s.id != Modules::codeSkisUse) continue;
        zs::Shape shape;
        if (!ShapeByName(s.mesh, shape)) return;
        // The deck is the board's first drawn part.
        if (auto* m = gameObject()->GetComponentInChildren<zs::MeshRenderer>(true)) {
            m->shape = shape;
            m->color = s.material;
        }
        return;
    }
}

// ------------------------------------------------------------------ hanging on the hero
zs::GameObject* Modules::SetModelUseItem(zs::GameObject* tran, const std::string& codeBody, zs::GameObject* itemAdd,
                                         const std::string& nameItem, bool autoScale) {
    if (!tran || !itemAdd) return nullptr;
    auto* add = itemAdd->GetComponent<ItemAddHero>();
    if (!add) return nullptr;
    const SetupItemBody* entry = nullptr;
    for (const auto& s : add->setupItem)
        if (s.codeBody == codeBody) {
            entry = &s;
            break;
        }
    if (!entry) return nullptr;
    zs::GameObject* bone = GetChildObject(tran, entry->nameBoneAdd);
    if (!bone) return nullptr;
    zs::GameObject* copy = tran->engine().Instantiate(itemAdd, bone);
    copy->name = nameItem;
    copy->SetActive(true);
    copy->localPosition = entry->localPoint;
    copy->localEulerAngles = entry->localAngle;
    if (autoScale) copy->localScale *= entry->localScale;
    return copy;
}

void Modules::RemoveModelUseItem(zs::GameObject* tran, const std::string& nameItem) {
    if (!tran) return;
    // A model destroyed earlier in this step is still listed until the step ends.
    zs::GameObject* found = nullptr;
    // One reused search stack (only read in the loop below, so a nested removal is harmless).
    static std::vector<zs::GameObject*> stack;
    stack.assign(tran->children().rbegin(), tran->children().rend());
    while (!stack.empty()) {
        zs::GameObject* o = stack.back();
        stack.pop_back();
        if (o->name == nameItem && !o->destroyed()) {
            found = o;
            break;
        }
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    if (!found) return;
    // The hero remembers a board hidden for a flight; that board is going now.
    if (auto* hero = tran->GetComponent<HeroController>(); hero && hero->skisHide == found) hero->skisHide = nullptr;
    found->SetActive(false);
    found->name += "#removed"; // a second removal in the same step finds the next one
    tran->engine().Destroy(found);
}

zs::GameObject* Modules::HideModelUseItem(zs::GameObject* tran, const std::string& nameItem) {
    if (!tran) return nullptr;
    zs::GameObject* o = GetChildObject(tran, nameItem);
    if (o) o->SetActive(false);
    return o;
}
