// Playing from a keyboard, from SDL's key events to the game: the arrow keys and A / D step
// the runner a lane, and Space is the aim control of the launcher (held it aims, let go it
// fires), as the pointer's swipes and the aim pad are.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "game/common/keys.h"
#include "game/runner/left_right_swipe_manage.h"
#include "game/runner/swipe_input.h"
#include "game/shooting/ball.h"
#include "game/shooting/launcher_fps.h"
#include "platform/settings.h"
#include "runtime/input/sdl/sdl_input.h"
#include "tests/support/runner_world.h"
#include "tests/support/shooting_range.h"
#include "tests/support/shooting_world.h"
#include "tests/support/sound_rig.h"

namespace bl {
namespace {

// Zero initialisation leaves the repeat field at 0, so each event made here counts as a real press
// or release and not as a held key's repeat.
SDL_Event key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

// The world comes first because the sound and runner rigs are built from it.
struct KeyboardRunner {
    test::RunnerWorld g;
    test::SoundRig sounds{g};
    test::RunnerRig runner = test::buildRunner(g.world);
    SdlInput keyboard;

    KeyboardRunner() {
        g.input.setBackend(&keyboard);
        GameObject& o = g.world.createObject("Swipes", nullptr, false);
        // The runner is assigned before bringToLife, so the swipe components have it when they
        // start.
        o.addComponent<SwipeInput>().player_script = runner.player;
        o.addComponent<Left_Right_Swipe_Manage>();
        g.world.bringToLife(o);
        runner.start();
        g.frames(1);
    }
    // The keyboard is declared after g and is destroyed before it, so the input system must let go
    // of it first.
    ~KeyboardRunner() { g.input.setBackend(nullptr); }
    // Runs a frame after each half, so the game meets the press and the release in separate
    // frames.
    void press(SDL_Keycode k) {
        keyboard.handle(key(SDL_KEYDOWN, k));
        g.frames(1);
        keyboard.handle(key(SDL_KEYUP, k));
        g.frames(1);
    }
};

TEST(KeyboardPlay, ArrowsAndADStepTheRunnerALane) {
    struct Case {
        SDL_Keycode sdl;
        int side;
    };
    // Up and W are the controls: they must move nothing and make no sound.
    const Case cases[] = {{SDLK_LEFT, -1}, {SDLK_a, -1}, {SDLK_RIGHT, 1},
                          {SDLK_d, 1},     {SDLK_UP, 0}, {SDLK_w, 0}};
    for (const Case& c : cases) {
        // A new runner each time, so that lane, step flag and sound count start afresh and one
        // case cannot carry over into the next.
        KeyboardRunner k;
        k.press(c.sdl);
        EXPECT_EQ(k.runner.player->S_POS, c.side) << c.sdl;
        EXPECT_EQ(k.runner.player->Swipe_Step, c.side != 0) << c.sdl;
        EXPECT_EQ(k.g.audio.plays("Swipe"), c.side != 0 ? 1 : 0) << c.sdl;
    }
}

TEST(KeyboardPlay, HoldingAKeyIsOneStep) {
    KeyboardRunner k;
    k.keyboard.handle(key(SDL_KEYDOWN, SDLK_LEFT));
    k.g.frames(30);                               // long past the 0.15 s step
    k.keyboard.handle(key(SDL_KEYDOWN, SDLK_a));  // the other left key, while the first is held
    k.g.frames(30);
    // The second left key maps to the same game key, which is already down, so neither the wait
    // nor the extra key adds a step.
    EXPECT_EQ(k.g.audio.plays("Swipe"), 1);
    k.keyboard.handle(key(SDL_KEYUP, SDLK_LEFT));
    k.keyboard.handle(key(SDL_KEYUP, SDLK_a));
    // Both left keys are up before this frame, so the game sees the release before the next press.
    k.g.frames(1);
    k.press(SDLK_d);
    EXPECT_EQ(k.g.audio.plays("Swipe"), 2);
    // A left step followed by a right one reads 1 and not 0, so S_POS tells the side of the last
    // step, not a running sum.
    EXPECT_EQ(k.runner.player->S_POS, 1);
}

TEST(KeyboardPlay, SpaceAimsWhileHeldAndFiresWhenLetGo) {
    test::ShootingWorld g;
    ASSERT_TRUE(g.load("Range", test::shootingRangeFiles()));
    test::SoundRig sounds{g};
    Settings::SetInt(keys::PLAYER_SELECTED_BALL, 1);
    SdlInput keyboard;
    g.input.setBackend(&keyboard);
    LauncherFPS* launcher = test::ShootingWorld::find<LauncherFPS>("Launcher");
    ASSERT_NE(launcher, nullptr);
    keyboard.handle(key(SDL_KEYDOWN, SDLK_SPACE));
    g.frames(3);
    EXPECT_TRUE(launcher->touch) << "held: the aim line shows";
    // Aiming alone must not fire: after three held frames there is still no ball.
    EXPECT_TRUE(FindObjectsOfType<Ball>().empty());
    keyboard.handle(key(SDL_KEYUP, SDLK_SPACE));
    g.frames(1);
    EXPECT_FALSE(launcher->touch);
    EXPECT_EQ(FindObjectsOfType<Ball>().size(), 1u) << "let go: one ball";
    EXPECT_EQ(sounds.sm->GunFire->clip()->name, "gun1");
    // Ten more frames with the key up would show a second shot if the release were acted on more
    // than once.
    g.frames(10);
    EXPECT_EQ(FindObjectsOfType<Ball>().size(), 1u) << "one press, one ball";
    // The local keyboard is destroyed before g, so it is detached while both still exist.
    g.input.setBackend(nullptr);
}

}  // namespace
}  // namespace bl
