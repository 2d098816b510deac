// SDL events as the game hears them: one primary pointer from the mouse or the first finger,
// pixels from the bottom left of the drawable, Escape and the phone's back button as the back key.
#include "runtime/input/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace bl {
namespace {

// Coordinates are window units counted down from the top, as SDL reports them. The which field
// names the source device; SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards, so
// they need other scaling than mouse positions.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A non-zero repeat marks the events SDL sends while a key stays held.
SDL_Event key(Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

// Polls once into an empty list, so the result holds just what was handled since the last drain.
std::vector<InputEvent> drain(SdlInput& in) {
    std::vector<InputEvent> out;
    in.poll(out);
    return out;
}

TEST(SdlInput, MouseIsThePointerInDrawablePixelsFromTheBottomLeft) {
    SdlInput in;
    // Window size first, then drawable size, here twice as large each way. A click at (100, 200)
    // becomes x = 200 and y = 1600 - 400 = 1200.
    in.setSizes(400, 800, 800, 1600);  // a double-density screen
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
    // The window's top edge, y = 0, turns into the drawable's full height, 1600.
    in.handle(mouseMotion(150, 0));
    // SDL numbers the middle button 2 and the right one 3, while the game has 1 for the right and
    // 2 for the middle, so the number cannot be passed on as it is.
    in.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 400, 800));
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 800));
    const auto ev = drain(in);
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, InputEventKind::PointerDown);
    EXPECT_EQ(ev[0].button, 0);
    EXPECT_EQ(ev[0].position, Vector2(200, 1200));
    EXPECT_EQ(ev[1].kind, InputEventKind::PointerMove);
    EXPECT_EQ(ev[1].position, Vector2(300, 1600));
    EXPECT_EQ(ev[2].kind, InputEventKind::PointerUp);
    EXPECT_EQ(ev[2].button, 1);
    EXPECT_EQ(ev[2].position, Vector2(800, 0));
    EXPECT_EQ(ev[3].button, 2);
    EXPECT_TRUE(drain(in).empty()) << "each event is delivered once";
}

TEST(SdlInput, FirstFingerIsThePointerAndTouchMadeMouseEventsAreDropped) {
    SdlInput in;
    in.setSizes(100, 200, 100, 200);
    // x is 0.25 * 100 = 25 and y is (1 - 0.75) * 200 = 50, counted from the bottom.
    in.handle(finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    // SDL also reports a touch as a mouse press. If this one got through, a single tap would press
    // twice.
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 25, 150, SDL_TOUCH_MOUSEID));
    in.handle(mouseMotion(30, 150, SDL_TOUCH_MOUSEID));
    in.handle(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger: ignored
    in.handle(finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    // The second finger's release must not end the press that finger 7 still holds.
    in.handle(finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    in.handle(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    in.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.0f));
    in.handle(finger(SDL_FINGERDOWN, 8, 1.0f, 1.0f));  // first finger gone: this one leads now
    const auto ev = drain(in);
    // Nine events go in and four come out: the press, move and release of finger 7, then the new
    // press of finger 8.
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, InputEventKind::PointerDown);
    EXPECT_EQ(ev[0].position, Vector2(25, 50));
    EXPECT_EQ(ev[1].kind, InputEventKind::PointerMove);
    EXPECT_EQ(ev[1].position, Vector2(50, 100));
    EXPECT_EQ(ev[2].kind, InputEventKind::PointerUp);
    EXPECT_EQ(ev[2].position, Vector2(50, 200));
    EXPECT_EQ(ev[3].kind, InputEventKind::PointerDown);
    EXPECT_EQ(ev[3].position, Vector2(100, 0));
}

TEST(SdlInput, KeysMapToTheGamesKeyCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode game;
    };
    const Case cases[] = {{SDLK_ESCAPE, KeyCode::Escape},  {SDLK_AC_BACK, KeyCode::Escape},
                          {SDLK_RETURN, KeyCode::Return},  {SDLK_SPACE, KeyCode::Space},
                          {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RIGHT, KeyCode::RightArrow},
                          {SDLK_a, KeyCode::LeftArrow},    {SDLK_d, KeyCode::RightArrow},
                          {SDLK_UP, KeyCode::UpArrow},     {SDLK_DOWN, KeyCode::DownArrow}};
    for (const Case& c : cases) {
        // A fresh input for each row, as several rows share a game key and a key left down would
        // hide the next press.
        SdlInput in;
        EXPECT_TRUE(in.handle(key(SDL_KEYDOWN, c.sdl)));
        // The result tells whether the event was used; a repeat returns false and queues nothing,
        // which the count of two below confirms.
        EXPECT_FALSE(in.handle(key(SDL_KEYDOWN, c.sdl, 1)))
            << "a held key's repeats are no new presses";
        EXPECT_TRUE(in.handle(key(SDL_KEYUP, c.sdl)));
        const auto ev = drain(in);
        ASSERT_EQ(ev.size(), 2u) << c.sdl;
        EXPECT_EQ(ev[0].kind, InputEventKind::KeyDown);
        EXPECT_EQ(ev[0].key, c.game);
        EXPECT_EQ(ev[1].kind, InputEventKind::KeyUp);
        EXPECT_EQ(ev[1].key, c.game);
    }
    SdlInput in;
    // Keys and buttons the game has no use for are turned down the same way, with false and an
    // empty queue.
    EXPECT_FALSE(in.handle(key(SDL_KEYDOWN, SDLK_b)));
    EXPECT_FALSE(in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1)));
    EXPECT_TRUE(drain(in).empty());
}

// A and the left arrow are one game key: down when the first goes down, up when the last lifts.
TEST(SdlInput, TwoKeysForOneGameKeyPressAndReleaseItOnce) {
    struct Step {
        Uint32 type;
        SDL_Keycode sdl;
        int events;  // what the game hears from this step
    };
    // Traced for the left pair: A goes down and the game hears a press, the arrow goes down
    // silently, A lifts silently because the arrow still holds the key, and the arrow's lift is
    // the release. Escape and the back button then repeat this, lifting in the opposite order.
    const Step steps[] = {{SDL_KEYUP, SDLK_LEFT, 0},  // its press came before the window had focus
                          {SDL_KEYDOWN, SDLK_a, 1},      {SDL_KEYDOWN, SDLK_LEFT, 0},
                          {SDL_KEYUP, SDLK_a, 0},        {SDL_KEYUP, SDLK_LEFT, 1},
                          {SDL_KEYDOWN, SDLK_ESCAPE, 1}, {SDL_KEYDOWN, SDLK_AC_BACK, 0},
                          {SDL_KEYUP, SDLK_AC_BACK, 0},  {SDL_KEYUP, SDLK_ESCAPE, 1}};
    // One input for the whole list, since each step depends on which keys the earlier steps left
    // held.
    SdlInput in;
    for (const Step& s : steps) {
        in.handle(key(s.type, s.sdl));
        const auto ev = drain(in);
        // Stops at the first wrong count, because the later steps would start from a wrong held
        // state.
        ASSERT_EQ(static_cast<int>(ev.size()), s.events) << s.type << " " << s.sdl;
    }
}

}  // namespace
}  // namespace bl
