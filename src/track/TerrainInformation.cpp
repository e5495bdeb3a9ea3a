/*
 * Puts a block's contents back to their starting state each time it is laid again. GetStart
 * gathers the objects and their positions, and has to run before Restart has anything to reset.
 * Restart then either resets everything at once or arms Update to do it in small steps, hiding the
 * insteads before showing the displays.
 */
#include "track/TerrainInformation.h"

#include "core/state/Modules.h"
#include "runner/BarrierController.h"
#include "runner/ItemInformation.h"

void TerrainInformation::GetStart() {
    listDisplays.clear();
    listInsteads.clear();
    if (containDisplays)
        for (auto* ch : containDisplays->children()) listDisplays.push_back(ch);
    if (containInsteads)
        for (auto* ch : containInsteads->children()) listInsteads.push_back(ch);
    if (coinDisplays)
        for (auto* group : coinDisplays->children())
            for (auto* coin : group->children()) listDisplays.push_back(coin);
    if (coinInsteads)
        for (auto* group : coinInsteads->children())
            for (auto* coin : group->children()) listInsteads.push_back(coin);
    for (auto* obj : listObjectChilds) {
        if (!obj) continue;
        // A barrier or item is reset as a whole; any other object is taken as a holder, and its
        // children are reset one by one.
        if (obj->GetComponent<BarrierController>() || obj->GetComponent<ItemInformation>()) {
            listDisplays.push_back(obj);
        } else {
            for (auto* ch : obj->children()) listDisplays.push_back(ch);
        }
    }
    // Positions are matched to objects by index, so both lists must be rebuilt together and keep
    // the same order.
    listOriginPointDisplays.clear();
    listOriginPointInsteads.clear();
    for (auto* o : listDisplays) listOriginPointDisplays.push_back(o->localPosition);
    for (auto* o : listInsteads) listOriginPointInsteads.push_back(o->localPosition);
}

void TerrainInformation::ResetInstead(size_t i) {
    zs::GameObject* o = listInsteads[i];
    o->localPosition = listOriginPointInsteads[i];
    o->SetActive(false);
}

void TerrainInformation::ResetDisplay(size_t i) {
    zs::GameObject* o = listDisplays[i];
    o->localPosition = listOriginPointDisplays[i];
    o->SetActive(true);
    if (auto* b = o->GetComponent<BarrierController>()) {
        b->CallStart();
    } else if (auto* it = o->GetComponent<ItemInformation>()) {
        it->CallStart();
    }
}

void TerrainInformation::Restart(bool handleSafe) {
    if (objectTwoSide) objectTwoSide->SetActive(Modules::reducedEffect != 2);
    if (!handleSafe) {
        startReset = false;
        for (size_t i = 0; i < listInsteads.size(); ++i) ResetInstead(i);
        for (size_t i = 0; i < listDisplays.size(); ++i) ResetDisplay(i);
        return;
    }
    // Starts again from the first instead, even if an earlier reset was still under way.
    runReset = 0;
    typeReset = 0;
    startReset = true;
}

// Changing lists and finishing each cost a step: 3 insteads and 5 displays take 3 + 1 + 5 + 1 = 10
// steps, so three updates when handelPerTime is 4.
void TerrainInformation::Update(float /*dt*/) {
    if (!startReset) return;
    for (int step = 0; step < handelPerTime; ++step) {
        if (typeReset == 0) {
            if (runReset < static_cast<int>(listInsteads.size())) {
                ResetInstead(static_cast<size_t>(runReset));
                ++runReset;
            } else {
                typeReset = 1;
                runReset = 0;
            }
        } else {
            if (runReset < static_cast<int>(listDisplays.size())) {
                ResetDisplay(static_cast<size_t>(runReset));
                ++runReset;
            } else {
                startReset = false;
                runReset = 0;
                typeReset = 0;
                return;
            }
        }
    }
}

// Swaps the object references in place and keeps their order, so the saved positions still match
// by index.
void TerrainInformation::Remap(const zs::ObjectMap& map) {
    objectTwoSide = map.Map(objectTwoSide);
    containDisplays = map.Map(containDisplays);
    containInsteads = map.Map(containInsteads);
    coinDisplays = map.Map(coinDisplays);
    coinInsteads = map.Map(coinInsteads);
    for (auto*& o : listObjectChilds) o = map.Map(o);
    for (auto*& o : listDisplays) o = map.Map(o);
    for (auto*& o : listInsteads) o = map.Map(o);
}
