// The words around the figures and the HUD's feedback, driven through frames of a small world.
#include "game/frontend/captions.h"

#include <gtest/gtest.h>

#include "game/frontend/feedback.h"
#include "game/level/play_area.h"
#include "game/race/finish_line.h"
#include "tests/support/game_world.h"

namespace bl {
namespace {

// The number is taken over as text: "07" keeps its zero and "-2" its sign, and the search stops
// after the first run of digits, so "12 and 4" gives 12. Without a number the prefix and suffix
// are simply joined, which leaves both of their inner spaces; only the outer ends are trimmed.
TEST(NumberCaption, FramesTheFirstWholeNumberOfItsSource) {
    struct Case {
        const char* source;
        const char* shown;
    };
    const Case cases[] = {
        {"L 3", "LEVEL 3 COMPLETE"},       {"L 1024", "LEVEL 1024 COMPLETE"},
        {"07", "LEVEL 07 COMPLETE"},       {"-2", "LEVEL -2 COMPLETE"},
        {"", "LEVEL  COMPLETE"},           {"L", "LEVEL  COMPLETE"},
        {"12 and 4", "LEVEL 12 COMPLETE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberCaption("LEVEL ", c.source, " COMPLETE"), c.shown) << c.source;
    }
    EXPECT_EQ(numberCaption("TIME ", "", " s"), "TIME  s");
    EXPECT_EQ(numberCaption("", "", " s"), "s") << "no number: the words alone, trimmed";

    test::GameWorld g;
    Text& source = g.world.createObject("Level").addComponent<Text>();
    GameObject& title = g.world.createObject("Title");
    Text& shown = title.addComponent<Text>();
    auto& caption = title.addComponent<Number_Caption>();
    caption.source = source;
    caption.prefix = "LEVEL ";
    caption.suffix = " LOST";
    // The caption is not told about the change. It reads its source again while frames run, so one
    // frame has to pass before the shown text is checked.
    source.text = "L 9";
    g.frames(1);
    EXPECT_EQ(shown.text, "LEVEL 9 LOST");
    source.text = "L 10";
    g.frames(1);
    EXPECT_EQ(shown.text, "LEVEL 10 LOST") << "it follows its source";
}

// The caption is never handed the finish line and finds it in the world. While the race is
// undecided a loss can only be a fall; once it is finished without the player as winner, the rival
// was first.
TEST(FailReasonCaption, TellsTheRivalFinishingFirstFromAFall) {
    test::GameWorld g;
    FinishLine& line = g.world.createObject("Finish").addComponent<FinishLine>();
    GameObject& o = g.world.createObject("Reason");
    Text& t = o.addComponent<Text>();
    o.addComponent<Fail_Reason_Caption>();
    g.frames(1);
    EXPECT_EQ(t.text, "YOUR RUNNER FELL") << "lost before anyone crossed";
    line.gameFinished = true;
    line.isPlayerWinner = false;
    g.frames(1);
    EXPECT_EQ(t.text, "THE RIVAL FINISHED FIRST");
}

TEST(HudFeedback, ChangesOfBrainPowerShowAndFadeAndTheFinishBannerComesOnce) {
    test::GameWorld g;
    playArea& level = g.world.createObject("Level").addComponent<playArea>();
    // Set before the first frame, so that the starting value is taken as the baseline and not
    // shown as a gain.
    level.Cur_Brain_Power = 1.0f;
    GameObject& flashObj = g.world.createObject("Flash");
    Image& flash = flashObj.addComponent<Image>();
    GameObject& o = g.world.createObject("Change");
    Text& change = o.addComponent<Text>();
    auto& feedback = o.addComponent<Brain_Change_Feedback>();
    feedback.flash = flash;
    g.frames(2);
    EXPECT_EQ(change.text, "");
    level.Cur_Brain_Power = 2.0f;
    g.frames(1);
    // The text is the signed difference from the last value seen: 2 - 1 gives +1, and the way back
    // gives -1.
    EXPECT_EQ(change.text, "+1");
    EXPECT_EQ(flash.color.a, 0.0f) << "a gain does not flash";
    g.frames(60);  // a second: gone
    EXPECT_EQ(change.text, "");
    level.Cur_Brain_Power = 1.0f;
    g.frames(1);
    EXPECT_EQ(change.text, "-1");
    EXPECT_GT(flash.color.a, 0.2f) << "a loss flashes red";
    g.frames(60);
    EXPECT_EQ(flash.color.a, 0.0f);

    FinishLine& line = g.world.createObject("Finish").addComponent<FinishLine>();
    GameObject& b = g.world.createObject("Banner");
    Text& banner = b.addComponent<Text>();
    b.addComponent<Finish_Banner>();
    g.frames(1);
    EXPECT_EQ(banner.text, "") << "before the line";
    // Both flags are set in one go, since the banner is for a finish that the player wins.
    line.gameFinished = line.isPlayerWinner = true;
    g.frames(1);
    EXPECT_EQ(banner.text, "FINISH!");
    // Two seconds, with the race still marked as finished: the banner must fade and not start
    // again while the flags stay set.
    g.frames(120);
    EXPECT_EQ(banner.text, "") << "it has had its moment";
}

// The race widgets leave once the line decides the race; a race bar and its name wear the
// colour of the skin its runner shows, whichever one that is.
TEST(HudFeedback, RaceWidgetsLeaveAtTheFinishAndWearTheirRunnersColours) {
    test::GameWorld g;
    FinishLine& line = g.world.createObject("Finish").addComponent<FinishLine>();
    GameObject& skins = g.world.createObject("Skins");
    Material red, blue;
    red.color = {0.9f, 0.2f, 0.2f, 0.5f};
    blue.color = {0.2f, 0.4f, 0.9f, 1.0f};
    // The red skin becomes child 0 and the blue one child 1, and only the blue one is active. The
    // child order matters below, where the two are swapped by index.
    for (Material* m : {&red, &blue}) {
        GameObject& skin = g.world.createObject("Skin", &skins.transform());
        skin.addComponent<MeshRenderer>().materials = {m};
        skin.setActive(m == &blue);
    }
    GameObject& bar = g.world.createObject("Bar");
    Slider& slider = bar.addComponent<Slider>();
    Text& name = g.world.createObject("Name").addComponent<Text>();
    Runner_Colour_Bar& colour = bar.addComponent<Runner_Colour_Bar>();
    colour.Skins = skins;
    colour.Name = name;
    GameObject& hud = g.world.createObject("Hud");
    hud.addComponent<Hide_After_Finish>().Objects = {Ref<GameObject>(bar)};
    g.frames(1);
    // Blue is told by its b of 0.9, where red has 0.2; after the swap the r of 0.9 tells red in
    // the same way.
    EXPECT_EQ(slider.color.b, 0.9f) << "the shown skin is the blue one";
    EXPECT_EQ(name.color.b, 0.9f);
    // The colour has to follow the active child from frame to frame, not the one found at the
    // start.
    skins.transform().child(0).gameObject().setActive(true);
    skins.transform().child(1).gameObject().setActive(false);
    g.frames(1);
    EXPECT_EQ(slider.color.r, 0.9f);
    // The red material has an alpha of 0.5, so this shows that the bar takes the colour but not
    // the transparency.
    EXPECT_EQ(slider.color.a, 1.0f) << "a bar is never see-through";
    EXPECT_TRUE(bar.activeSelf()) << "the race is still on";
    line.gameFinished = true;
    g.frames(1);
    EXPECT_FALSE(bar.activeSelf()) << "the race is decided";
}

// The step is worked out once from the whole distance and then used on every frame. Landing from
// 500 on 2000 within 30 frames needs a step of at least 1500 / 30 = 50, while 500 to 515 can go by
// ones. The largest 32-bit value has to land just as quickly.
TEST(DiamondCount, CountsTowardsTheNewFigureAndLandsOnIt) {
    struct Case {
        long long from, to;
        int steps;  // at most this many frames to land
    };
    for (const Case c : {Case{500, 515, 15}, Case{500, 2000, 30}, Case{515, 500, 15}, Case{0, 0, 0},
                         Case{0, 2147483647, 30}}) {
        long long shown = c.from;
        int steps = 0;
        const long long step = countStep(c.from, c.to);
        // The limit of 1000 keeps a step that makes no progress from hanging the test. When both
        // figures are equal the loop is never entered and no frame is needed.
        while (shown != c.to && steps < 1000) {
            const long long next = countTowards(shown, c.to, step);
            // Each step must move strictly towards the target and must not pass it, in either
            // direction; that is what lets the loop end exactly on the figure.
            EXPECT_TRUE(c.to > c.from ? next > shown && next <= c.to : next < shown && next >= c.to)
                << c.from;
            shown = next;
            ++steps;
        }
        EXPECT_EQ(shown, c.to);
        EXPECT_LE(steps, c.steps) << c.from << " -> " << c.to;
    }
}

}  // namespace
}  // namespace bl
