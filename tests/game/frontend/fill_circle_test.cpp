#include "game/frontend/fill_circle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "tests/support/code_scenes.h"
#include "tests/support/race_match.h"

namespace bl {
namespace {

struct Ring {
    Fill_Circle* ring = nullptr;
    Image* heart = nullptr;
    Text* count = nullptr;
    GameObject* object = nullptr;
};

Ring addRing(World& w) {
    Ring r;
    GameObject& heart = w.createObject("Heart");
    r.heart = &heart.addComponent<Image>();
    GameObject& label = w.createObject("Count");
    r.count = &label.addComponent<Text>();
    // Built hidden, as the fail dialog holds it until a loss.
    GameObject& o = w.createObject("Countdown");
    o.setActive(false);
    r.ring = &o.addComponent<Fill_Circle>();
    r.ring->Heart_IMG = r.heart;
    r.ring->Count_TXT = r.count;
    r.object = &o;
    return r;
}

// The ring, not the number, ends the countdown: the number is still at 1 when the last ring
// step restarts the level from the first scene of the build.
TEST(FillCircle, CountsDownAndRestartsTheLevelWhenTheRingIsEmpty) {
    test::RunnerWorld g;
    test::CodeScenes scenes;
    Ring ring;
    scenes.add("Loading", [](World&) {});
    scenes.add("PlayArea", [&](World& w) {
        test::MatchRig level(w);
        (void)level;
        ring = addRing(w);
    });
    g.world.setSceneSource(&scenes);
    std::string error;
    ASSERT_TRUE(g.world.loadSceneNow("PlayArea", error)) << error;
    ring.object->setActive(true);
    g.frames(1);
    EXPECT_EQ(ring.count->text, "10");
    EXPECT_FLOAT_EQ(ring.heart->fillAmount(), 1.0f);

    g.seconds(4.5f);  // four counts and 90 ring steps
    EXPECT_EQ(ring.count->text, "6");
    EXPECT_NEAR(ring.heart->fillAmount(), 0.5f, 1.0f / 180.0f);

    g.seconds(4.45f);  // one step short of an empty ring
    EXPECT_EQ(ring.count->text, "2");
    EXPECT_EQ(scenes.loads, std::vector<std::string>{"PlayArea"});
    g.frames(6);
    EXPECT_EQ(scenes.loads, (std::vector<std::string>{"PlayArea", "Loading"}));
}

TEST(FillCircle, EnablingAgainStartsOverFromTenAndAFullRing) {
    test::GameWorld g;
    Ring ring = addRing(g.world);
    ring.object->setActive(true);
    g.seconds(3.0f);
    EXPECT_EQ(ring.ring->Count_Val, 7.0f);
    ring.object->setActive(false);
    g.seconds(2.0f);  // nothing counts while it is hidden
    EXPECT_EQ(ring.ring->Count_Val, 7.0f);
    ring.object->setActive(true);
    g.frames(1);
    EXPECT_EQ(ring.count->text, "10");
    EXPECT_FLOAT_EQ(ring.heart->fillAmount(), 1.0f);
    // Only one countdown runs after re-enabling: one count per second, not two.
    g.seconds(2.0f);
    EXPECT_EQ(ring.ring->Count_Val, 8.0f);
}

TEST(FillCircle, AnEmptyRingWithoutDialogsDoesNothingElse) {
    test::GameWorld g;
    Ring ring = addRing(g.world);
    ring.object->setActive(true);
    g.seconds(12.0f);
    EXPECT_EQ(ring.count->text, "0");
    EXPECT_FLOAT_EQ(ring.heart->fillAmount(), 0.0f);
}

}  // namespace
}  // namespace bl
