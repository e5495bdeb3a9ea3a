// The unicorn's model and its poses: attachment nodes exist by name, and the pose follows
// the clip the rules play and its time.
#include <gtest/gtest.h>

#include "HeroScene.h"
#include "engine/Animation.h"
#include "engine/Render.h"
#include "runner/HeroLook.h"

TEST(HeroLook, ModelHasItsPartsAndAttachmentNodes) {
    HeroScene s;
    zs::GameObject* h = s.hero->gameObject();
    // Parts and attachment nodes are looked up by name at any depth, so renaming one breaks
    // whatever hangs on it. The failing name is printed.
    for (const char* n : {"Body", "Neck", "Head", "Horn", "Mane", "Tail", "LegFL", "LegFR", "LegBL", "LegBR",
                          "Bone_Root", "Bone_Spine", "Bone_Back", "Bone_Neck", "Bone_Head", "Bone_Horn",
                          "Bone_Mouth", "Bone_Tail", "Bone_FootFL", "Bone_FootFR", "Bone_FootBL", "Bone_FootBR"})
        EXPECT_NE(h->FindDeep(n), nullptr) << n;
    // The horn must carry a renderer itself; a bare node of that name would pass the search above
    // and show nothing.
    EXPECT_NE(h->FindDeep("Horn")->GetComponent<zs::MeshRenderer>(), nullptr);
    EXPECT_NE(s.hero->myWings, nullptr);
    EXPECT_NE(s.hero->mySkis, nullptr);
}

TEST(HeroLook, PoseFollowsTheClipAndItsTime) {
    HeroScene s;
    auto* look = s.hero->gameObject()->GetComponent<HeroLook>();
    EXPECT_EQ(look->posedClip, "gallop");
    s.Run(0.1f);
    const float legA = look->legFL->localEulerAngles.x;
    s.Run(0.15f);
    EXPECT_NE(look->legFL->localEulerAngles.x, legA); // the run cycle moves the legs
    s.hero->MoveDown(true);
    // Half of the roll's 0.7 s. A full forward turn would be near -180 degrees by then, so the
    // bound of -90 leaves room for easing.
    s.Run(0.35f);
    EXPECT_EQ(look->posedClip, "rollTuck");
    EXPECT_LT(look->pose.bodyPitch, -90.0f); // half way through a forward roll
    // The swipe comes in mid-roll, so the pose has to switch to the new clip at once. Leaning
    // right is a negative roll.
    s.hero->MoveRight(true);
    s.Run(0.1f);
    EXPECT_EQ(look->posedClip, "leanRight");
    EXPECT_LT(look->pose.bodyRoll, 0.0f);
}

TEST(HeroLook, StandInsExistForEveryCarriedItem) {
    HeroScene s;
    // The pointers are static and may be left from an earlier test; cleared first, a non-null one
    // afterwards must come from the call below.
    Modules::itemSkis = Modules::itemMagnet = Modules::itemRocket = Modules::itemCable = nullptr;
    Modules::itemShoeLeftFront = Modules::itemShoeRightFront = Modules::itemShoeLeftBack = Modules::itemShoeRightBack =
        nullptr;
    CreateHeroStandInItems(s.engine);
    for (zs::GameObject* o : {Modules::itemSkis, Modules::itemMagnet, Modules::itemRocket, Modules::itemCable,
                              Modules::itemShoeLeftFront, Modules::itemShoeRightBack}) {
        ASSERT_NE(o, nullptr);
        EXPECT_GT(o->childCount(), 0);
        // Items start out hidden and are shown only when the hero carries them.
        EXPECT_FALSE(o->activeInHierarchy());
    }
    // The objects belong to this scene's engine while the pointers outlive it, so they are cleared
    // before the scene goes.
    Modules::itemSkis = Modules::itemMagnet = Modules::itemRocket = Modules::itemCable = nullptr;
    Modules::itemShoeLeftFront = Modules::itemShoeRightFront = Modules::itemShoeLeftBack = Modules::itemShoeRightBack =
        nullptr;
}
