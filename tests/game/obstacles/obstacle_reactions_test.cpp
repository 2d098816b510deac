#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/obstacles/accelarator.h"
#include "game/obstacles/arrow_offset.h"
#include "game/obstacles/obstacle.h"
#include "platform/core/time.h"
#include "tests/support/game_world.h"
#include "tests/support/sound_rig.h"

namespace bl {
namespace {

TEST(DoorReaction, ClipFollowsColourExceptForSingleDoorsWhichFollowTheirFacing) {
    struct Case {
        bool singleDoor;
        float yaw;
        bool isRed;
        const char* clip;
    };
    const Case cases[] = {
        {false, 0.0f, true, "door_close"},  {false, 0.0f, false, "door_open"},
        {false, 90.0f, true, "door_close"}, {true, 0.0f, false, "door_close"},
        {true, 0.0f, true, "door_close"},   {true, 90.0f, true, "door_open"},
        {true, 180.0f, false, "door_open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "single " << c.singleDoor << " yaw " << c.yaw << " red " << c.isRed);
        test::GameWorld g;
        GameObject& o = g.world.createObject("Door");
        o.transform().setEulerAngles({0.0f, c.yaw, 0.0f});
        auto& door = o.addComponent<TwoStateObstacle>();
        auto& animator = o.addComponent<Animator>();
        auto& clips = o.addComponent<Animation>();
        clips.clips = {"door_close", "door_open"};
        door.animator = animator;
        door.animation = clips;
        door.Single_Door = c.singleDoor;
        animator.SetBool("isRed", !c.isRed);

        door.ChangeState(c.isRed);
        EXPECT_EQ(clips.currentClip(), c.clip);
        EXPECT_EQ(animator.GetBool("isRed"), c.isRed);
    }
}

// A door with neither an animator nor a clip player is a valid scene object; telling it a
// state must not dereference the missing parts.
TEST(DoorReaction, MissingAnimatorOrClipsAreSkipped) {
    test::GameWorld g;
    GameObject& o = g.world.createObject("Door");
    auto& door = o.addComponent<TwoStateObstacle>();
    auto& clips = o.addComponent<Animation>();
    clips.clips = {"door_close", "door_open"};
    door.animation = clips;
    door.ChangeState(true);
    EXPECT_EQ(clips.currentClip(), "door_close");
    door.animation.reset();
    auto& animator = o.addComponent<Animator>();
    door.animator = animator;
    door.ChangeState(true);
    EXPECT_TRUE(animator.GetBool("isRed"));
}

// Glass pieces under one obstacle, each its own scene object. The list is filled through the
// type registry, as a scene file fills it.
template <class T>
struct GlassRig {
    T* obstacle = nullptr;
    std::vector<Ref<GameObject>> pieces;
    GlassRig(test::GameWorld& g, int count) {
        GameObject& root = g.world.createObject("Glass", nullptr, false);
        obstacle = &root.addComponent<T>();
        const FieldInfo* field = TypeRegistry::global().findFor(*obstacle)->field("glasses");
        for (int i = 0; i < count; ++i) {
            GameObject& piece =
                g.world.createObject("Piece" + std::to_string(i), &root.transform(), false);
            field->assignRef(field->at(*obstacle), &piece);
            pieces.emplace_back(piece);
        }
        g.world.bringToLife(root);
    }
    int piecesLeft() const {
        int n = 0;
        for (const auto& p : pieces) n += p ? 1 : 0;
        return n;
    }
};

TEST(GlassReaction, ShattersOnGreenOnlyAndReplaysOverGonePieces) {
    test::GameWorld g;
    test::SoundRig sounds(g);
    GlassRig<GlassObstacle> glass(g, 3);

    glass.obstacle->ChangeState(true);
    g.frames(1);
    EXPECT_EQ(glass.piecesLeft(), 3);
    EXPECT_EQ(g.audio.plays("Glass"), 0);

    glass.obstacle->ChangeState(false);
    g.frames(1);
    EXPECT_EQ(glass.piecesLeft(), 0);
    EXPECT_EQ(g.audio.plays("Glass"), 3);

    glass.obstacle->ChangeState(false);  // the list is never emptied
    g.frames(1);
    EXPECT_EQ(g.audio.plays("Glass"), 6);
}

TEST(GlassReaction, BallTankLosesItsGlassSilentlyOnRedOnly) {
    test::GameWorld g;
    test::SoundRig sounds(g);
    GlassRig<BallTank> tank(g, 2);

    tank.obstacle->ChangeState(false);
    g.frames(1);
    EXPECT_EQ(tank.piecesLeft(), 2);

    tank.obstacle->ChangeState(true);
    g.frames(1);
    EXPECT_EQ(tank.piecesLeft(), 0);
    EXPECT_EQ(g.audio.plays("Glass"), 0);
}

// Arrows on a pad: the offset is a function of game time and colour only, so a colour change
// reverses the direction without a jump in phase bookkeeping, and a pause freezes it.
TEST(PadArrows, ScrollByColourOnTheirOwnMaterialAndStopWhilePaused) {
    test::GameWorld g;
    Material shared;
    shared.name = "Arrows";
    auto pad = [&](const char* name) -> Accelarator& {
        GameObject& o = g.world.createObject(name, nullptr, false);
        o.addComponent<MeshRenderer>().setMaterial(&shared);
        o.addComponent<ArrowOffSet>();
        auto& a = o.addComponent<Accelarator>();
        a.animator = o.addComponent<Animator>();
        auto& clips = o.addComponent<Animation>();
        clips.clips = {"door_close", "door_open"};
        a.animation = clips;
        g.world.bringToLife(o);
        return a;
    };
    Accelarator& red = pad("RedPad");
    Accelarator& green = pad("GreenPad");
    red.ChangeState(true);
    green.ChangeState(false);
    auto offset = [](Accelarator& a) {
        return a.gameObject().getComponent<MeshRenderer>()->material()->mainTextureOffset.y;
    };

    g.seconds(1.0f);
    EXPECT_NEAR(offset(red), 0.5f, 1e-4f);
    EXPECT_NEAR(offset(green), -0.5f, 1e-4f);
    EXPECT_EQ(shared.mainTextureOffset.y, 0.0f);  // each pad scrolls its own copy

    Time::setTimeScale(0.0f);
    g.seconds(1.0f);
    EXPECT_NEAR(offset(red), 0.5f, 1e-4f);
    Time::setTimeScale(1.0f);

    green.ChangeState(true);
    g.seconds(1.0f);
    EXPECT_NEAR(offset(green), 1.0f, 1e-4f);
    EXPECT_NEAR(offset(red), 1.0f, 1e-4f);

    // The pad's colour reaches only its arrows, never the door parts it inherits.
    EXPECT_FALSE(red.animator->GetBool("isRed"));
    EXPECT_FALSE(red.animation->isPlaying());
}

}  // namespace
}  // namespace bl
