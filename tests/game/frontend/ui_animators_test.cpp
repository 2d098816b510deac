/*
 * Drives small interface animations through frames and reads the result back from the widget on
 * the same object: its texture, its alpha or its text. The expected values rest on 60 frames a
 * second, so 3 frames are one picture step of 0.05 s and 30 frames half a second of the blink. The
 * order of set-up matters where an animation starts on enabling, since its pictures have to be in
 * place by then.
 */
#include "game/frontend/ui_animators.h"

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "tests/support/game_world.h"

namespace bl {
namespace {

TEST(GifAnim, ShowsEachFrameForAFrameStepAndRestartsOnEnable) {
    test::GameWorld g;
    Texture frames[3];
    GameObject& o = g.world.createObject("Gif");
    RawImage& raw = o.addComponent<RawImage>();
    // Hidden while the picture list is filled, because the animation starts when the object is
    // enabled.
    o.setActive(false);
    GIF_Anim& gif = o.addComponent<GIF_Anim>();
    for (Texture& t : frames) gif.All_Anim_img.push_back(&t);
    o.setActive(true);
    // Sampled each 0.05 s step: frames 0, 1, 2, then a pause step, then 0 again.
    std::vector<Texture*> seen;
    for (int step = 0; step < 6; ++step) {
        g.frames(3);
        seen.push_back(raw.texture);
    }
    EXPECT_EQ(seen, (std::vector<Texture*>{&frames[0], &frames[1], &frames[2], &frames[2],
                                           &frames[0], &frames[1]}));
    o.setActive(false);
    o.setActive(true);
    // The index goes back to 0 on enabling itself, before any frame has run; the picture follows
    // with the next step.
    EXPECT_EQ(gif.temp_id, 0);
    g.frames(3);
    EXPECT_EQ(raw.texture, &frames[0]);
}

TEST(GifAnim, NoFramesNeverChangesThePicture) {
    test::GameWorld g;
    Texture own;
    GameObject& o = g.world.createObject("Gif");
    o.addComponent<RawImage>().texture = &own;
    o.addComponent<GIF_Anim>();
    g.frames(60);
    EXPECT_EQ(o.getComponent<RawImage>()->texture, &own);
}

TEST(ImageOpenClose, BlinksATriangleWaveOnTheChosenWidget) {
    test::GameWorld g;
    GameObject& a = g.world.createObject("Raw");
    RawImage& raw = a.addComponent<RawImage>();
    a.addComponent<Image_Open_Close>();
    GameObject& b = g.world.createObject("Label");
    Text& label = b.addComponent<Text>();
    auto& blinkText = b.addComponent<Image_Open_Close>();
    // The raw image is the default choice, so it has to be switched off before the text is the one
    // that blinks. With both off, the third object must keep its colour.
    blinkText.RAW_IMG = false;
    blinkText.TXT = true;
    GameObject& c = g.world.createObject("Neither");
    RawImage& untouched = c.addComponent<RawImage>();
    auto& neither = c.addComponent<Image_Open_Close>();
    neither.RAW_IMG = false;
    untouched.color = Color(0.2f, 0.3f, 0.4f, 0.5f);

    g.frames(30);  // t = 0.5
    EXPECT_NEAR(raw.color.a, 0.5f, 1e-4f);
    EXPECT_EQ(raw.color.r, 1.0f);
    g.frames(30);  // t = 1.0: the peak
    EXPECT_NEAR(raw.color.a, 1.0f, 1e-4f);
    EXPECT_NEAR(label.color.a, 1.0f, 1e-4f);
    EXPECT_EQ(label.color.r, 255.0f);
    // The wave rises from 0 to 1 in the first second and falls back in the next, so at 1.75 s it
    // stands at 2 - 1.75 = 0.25.
    g.frames(45);  // t = 1.75
    EXPECT_NEAR(raw.color.a, 0.25f, 1e-4f);
    Time::setTimeScale(0.0f);
    g.frames(20);
    EXPECT_NEAR(raw.color.a, 0.25f, 1e-4f) << "the blink stands still while paused";
    EXPECT_EQ(untouched.color, Color(0.2f, 0.3f, 0.4f, 0.5f));
}

TEST(TimerLabel, ShowsWholeSecondsModuloSixtyWithTwoDigits) {
    test::GameWorld g;
    GameObject& o = g.world.createObject("Clock");
    Text& label = o.addComponent<Text>();
    Timer& timer = o.addComponent<Timer>();
    g.frames(1);
    // Whole seconds are cut, not rounded, and then taken modulo 60: 125.4 gives 125, and 125 - 120
    // = 5 is shown as "05", while 59.9 stays at "59".
    const std::pair<float, const char*> cases[] = {
        {125.4f, "05"}, {7.2f, "07"}, {59.9f, "59"}, {60.2f, "00"}, {0.5f, "00"}};
    for (auto [at, shown] : cases) {
        // The timer adds the frame's time before it writes the label, so one frame is taken off
        // first to land on the wanted value.
        timer.time = at - Time::deltaTime();
        g.frames(1);
        EXPECT_EQ(label.text, shown) << at;
    }
}

}  // namespace
}  // namespace bl
