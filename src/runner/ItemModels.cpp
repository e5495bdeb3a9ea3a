/*
 * Turns the items text into placements, magnet values and board skins, and hangs power-up models
 * on characters with them. ParseItems fills an ItemModelData, and ApplyItemModelData copies it
 * onto components of the shared models held in Modules. Later SetModelUseItem clones such a model
 * onto the node listed for the character's body code and gives the clone a name.
 * RemoveModelUseItem and HideModelUseItem find it again by that name, so the same name must be
 * used for hanging and taking off.
 */
#include "runner/HeroController.h"
#include "runner/ItemModels.h"


#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "runner/HeroController.h"
#include "runner/MagnetController.h"
#include "util/DataReader.h"

namespace {
// Serves both as the list of names a model line may use and as the list of models the data must
// contain. The names must match those in ApplyItemModelData's slots.
const std::vector<std::string> kModels = {"Skis",         "ShoeLeftFront", "ShoeRightFront", "ShoeLeftBack",
                                          "ShoeRightBack", "Magnet",       "Rocket",         "Cable"};
// The index found here is stored as magnetKind and later cast to TypeMagnet, so a new kind must
// take the same place in both.
const std::vector<std::string> kMagnetKinds = {"magnet", "sneaker", "hoverboard"}; // TypeMagnet order
const std::vector<std::string> kShapeNames = {"box", "ramp", "cylinder", "sphere", "cone"};
// Runs parallel to kShapeNames: the index of a name in one list picks the shape in the other.
const zs::Shape kShapes[] = {zs::Shape::Box, zs::Shape::Ramp, zs::Shape::Cylinder, zs::Shape::Sphere, zs::Shape::Cone};

// Placements stay on the character: offsets within 10 units of the node, angles within one
// turn either way, scales above 0 and at most 10.
const zs::Range kOffset = zs::Range::Between(-10, 10);
const zs::Range kAngle = zs::Range::Between(-360, 360);
const zs::Range kScale = zs::Range::Above(0, 10);

// Takes three words beginning at index `from` and leaves v untouched when one of them is bad or
// out of range.
bool ReadVec(zs::DataReader& r, const zs::DataLine& l, size_t from, const std::string& entry, zs::Vec3& v,
             zs::Range range) {
    float f[3];
    if (!r.Floats(l, from, 3, entry, f, range)) return false;
    v = zs::Vec3(f[0], f[1], f[2]);
    return true;
}

// Reads line by line with one piece of context: body and magnet lines belong to the last model
// added. A faulty line is reported and passed over, so one run collects the faults of the whole
// text and keeps the good entries.
void ParseItems(zs::DataReader& r, ItemModelData& d) {
    for (const zs::DataLine& l : r.lines()) {
        const auto& w = l.words;
        const std::string& word = w[0];
        if (word == "model") {
            int which = 0;
            // The word count is tested first because the next test reads w[1]. The other entries
            // rely on the same left-to-right order.
            if (!r.Words(l, 2, 2, "model", "model <Name>") || !r.Enum(l.number, "model", w[1], kModels, which)) continue;
            if (d.Find(w[1])) {
                r.Error(l.number, "model " + w[1], "given twice");
                continue;
            }
            ItemModelData::Model m;
            m.name = w[1];
            d.models.push_back(m);
        } else if (word == "body" || word == "magnet") {
            if (d.models.empty()) {
                r.Error(l.number, word, "entry before any model line");
                continue;
            }
            auto& m = d.models.back();
            const std::string entry = "model " + m.name + ": " + word;
            if (word == "body") {
                SetupItemBody b;
                if (!r.Words(l, 12, 12, entry, "body <codeBody> <node> <px py pz> <ax ay az> <sx sy sz>")) continue;
                b.codeBody = w[1];
                b.nameBoneAdd = w[2];
                // Words 3 to 5 are the offset, 6 to 8 the angles and 9 to 11 the scale, which with
                // the three words before them makes the 12 required above. The body is added only
                // after all three have been read.
                if (!ReadVec(r, l, 3, entry, b.localPoint, kOffset) || !ReadVec(r, l, 6, entry, b.localAngle, kAngle) ||
                    !ReadVec(r, l, 9, entry, b.localScale, kScale))
                    continue;
                m.bodies.push_back(b);
            } else {
                int kind = 0;
                float v[3];
                // The values go into locals first, so a fault in the last word leaves the model's
                // magnet as it was. A second good magnet line for the same model replaces the
                // first.
                if (!r.Words(l, 5, 5, entry, "magnet <kind> <radius> <speed> <end>") ||
                    !r.Enum(l.number, entry, w[1], kMagnetKinds, kind) ||
                    !r.Float(l.number, entry + " radius", w[2], v[0], zs::Range::Above(0, 100)) ||
                    !r.Float(l.number, entry + " speed", w[3], v[1], zs::Range::Above(0, 10)) ||
                    !r.Float(l.number, entry + " end", w[4], v[2], zs::Range::Above(0, 100)))
                    continue;
                m.magnetKind = kind;
                m.radiusMagnet = v[0];
                m.speedMove = v[1];
                m.radiusEnd = v[2];
                m.hasMagnet = true;
            }
        } else if (word == "skin") {
            SetupMeshHoverboard s;
            int shape = 0;
            uint32_t colour = 0;
            if (!r.Words(l, 4, 4, "skin", "skin <id> <shape> 0xRRGGBB") ||
                !r.Enum(l.number, "skin " + w[1], w[2], kShapeNames, shape) ||
                !r.Color(l.number, "skin " + w[1], w[3], colour))
                continue;
            s.id = w[1];
            s.mesh = w[2];
            s.material = zs::Color::Hex(colour);
            d.skins.push_back(s);
        } else {
            r.Error(l.number, word, "unknown entry (model, body, magnet, skin)");
        }
    }
    for (const auto& name : kModels)
        if (!d.Find(name)) r.Error(std::max(1, r.lastLine()), "model " + name, "missing");
}
} // namespace

namespace {
bool ShapeByName(const std::string& n, zs::Shape& out) {
    for (size_t i = 0; i < kShapeNames.size(); ++i)
        if (n == kShapeNames[i]) return out = kShapes[i], true;
    return false;
}
} // namespace

// The pointer leads into the models vector, so it is good only until that vector changes. Null
// means no such model.
const ItemModelData::Model* ItemModelData::Find(const std::string& name) const {
    for (auto& m : models)
        if (m.name == name) return &m;
    return nullptr;
}

// Faults only lead to warnings here, and the caller gets whatever could be read. Use
// LoadItemModelData where the caller must know whether the data was complete.
ItemModelData ParseItemModelData(const std::string& text, const std::string& fileName) {
    ItemModelData d;
    zs::DataErrors errors;
    zs::DataReader r(errors);
    r.FromText(text, fileName);
    ParseItems(r, d);
    for (const auto& line : errors.lines()) ZS_LOG_WARN("%s; line skipped", line.c_str());
    return d;
}

bool LoadItemModelData(const std::string& path, ItemModelData& out, zs::DataErrors& errors) {
    // The caller's list may already hold errors from other files, so success means that this read
    // added none: 2 before and 2 after is true, 2 before and 3 after is false.
    const size_t before = errors.size();
    zs::DataReader r(errors);
    // Cleared before the file is opened, so a failed open leaves empty data and not the previous
    // content. After faulty lines the good entries are still in `out`, although the result is
    // false.
    out = ItemModelData{};
    if (!r.Open(path)) return false;
    ParseItems(r, out);
    return errors.size() == before;
}

bool LoadItemModelData(const std::string& path, ItemModelData& out) {
    zs::DataErrors errors;
    const bool ok = LoadItemModelData(path, out, errors);
    for (const auto& line : errors.lines()) ZS_LOG_ERROR("%s", line.c_str());
    return ok;
}

void ApplyItemModelData(const ItemModelData& data) {
    // The slots are read at the time of the call, so the models must already be in Modules. A null
    // slot is passed over silently.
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
        // An existing component is filled again instead of a second one being added, so the data
        // can be applied repeatedly. Clones made afterwards take these values along.
        auto* add = obj->GetComponent<ItemAddHero>();
        if (!add) add = obj->AddComponent<ItemAddHero>();
        add->setupItem.assign(m->bodies.begin(), m->bodies.end());
        if (m->hasMagnet) {
            auto* mc = obj->GetComponent<MagnetController>();
            if (!mc) mc = obj->AddComponent<MagnetController>();
            mc->typeMagnet = static_cast<TypeMagnet>(m->magnetKind);
            mc->radiusMagnet = m->radiusMagnet;
            mc->speedMove = m->speedMove;
            mc->radiusEnd = m->radiusEnd;
        }
        // With no skins in the data, the board keeps the list it has.
        if (std::string(name) == "Skis" && !data.skins.empty()) {
            auto* skin = obj->GetComponent<ChangeMeshHoverboard>();
            if (!skin) skin = obj->AddComponent<ChangeMeshHoverboard>();
            skin->listHoverboard.assign(data.skins.begin(), data.skins.end());
        }
    }
}

void ChangeMeshHoverboard::Apply() {
    for (const auto& s : listHoverboard) {
        // The first entry with the code in use decides. If its shape name is unknown, neither
        // shape nor colour changes.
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
    // Each of these tests comes before the clone is made, so a null result means nothing was added
    // to the character.
    if (!tran || !itemAdd) return nullptr;
    auto* add = itemAdd->GetComponent<ItemAddHero>();
    if (!add) return nullptr;
    // The first entry for the body code wins, so a later duplicate in the data has no effect.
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
    // Multiplies the model's own scale per axis: a model at 0.5 with an entry of 2 ends at 1.
    // Without autoScale the entry's scale is ignored.
    if (autoScale) copy->localScale *= entry->localScale;
    return copy;
}

namespace {
// Its room made with the program, not in the frame of the first search (a run's start).
struct SearchStack {
    std::vector<zs::GameObject*> objects;
    SearchStack() { objects.reserve(256); }
};
SearchStack g_searchStack;
} // namespace

// Takes off one model per call, the first match in depth-first order below `tran`; `tran` itself
// is not tested. Without a match nothing happens.
void Modules::RemoveModelUseItem(zs::GameObject* tran, const std::string& nameItem) {
    if (!tran) return;
    // A model destroyed earlier in this step is still listed until the step ends.
    zs::GameObject* found = nullptr;
    // One reused search stack (only read in the loop below, so a nested removal is harmless).
    std::vector<zs::GameObject*>& stack = g_searchStack.objects;
    // Pushed in reverse so that the first child is popped first. With children A and B, A and
    // everything below it are searched before B.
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
    // Destruction takes effect at the end of the step, so the model is switched off here to
    // disappear at once.
    found->SetActive(false);
    found->name.clear(); // nothing finds it by name now: a second removal in the same step finds the next one
    tran->engine().Destroy(found);
}

// Unlike removal, the model stays in place under its name, and the caller gets it back to show it
// again later. Null means that none was found.
zs::GameObject* Modules::HideModelUseItem(zs::GameObject* tran, const std::string& nameItem) {
    if (!tran) return nullptr;
    zs::GameObject* o = GetChildObject(tran, nameItem);
    if (o) o->SetActive(false);
    return o;
}
