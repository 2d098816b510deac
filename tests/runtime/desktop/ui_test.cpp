// Screen widgets in the window: the layout rule, drawing, and presses reaching buttons through
// the SDL backend, the input system and the widget pointer.
#include "platform/ui.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/input/input_system.h"
#include "runtime/input/sdl/sdl_input.h"
#include "runtime/input/ui_pointer.h"
#include "runtime/ui/ui_layout.h"
#include "tests/runtime/desktop/gl_fixture.h"

namespace bl::test {
namespace {

// Shared by every test in this binary, because the callback below captures nothing and has nowhere
// else to count. UiWindowTest::SetUp sets it back to zero, so a click in one test can't leak into
// the next.
int g_clicks = 0;
// Bindings keep this object's address, so it has to outlive each button that points at it;
// namespace scope ensures that. The callback ignores its target and argument and only counts.
const MethodInfo kCountClick{
    "Count", ArgKind::None, [](Component&, const MethodArg&, const void*) { ++g_clicks; }, nullptr};

// Puts an Image and a Button on one object and binds the button's click to the counter, with the
// button itself as the target. A null parent makes the object a root of the scene.
Button& addButton(World& w, const char* name, Transform* parent, Color c = Color::white()) {
    GameObject& g = w.createObject(name, parent);
    g.addComponent<Image>().color = c;
    Button& b = g.addComponent<Button>();
    b.onClick.push_back({Ref<Component>(&b), &kCountClick, {}, false});
    return b;
}

// Returns the first element whose object has this name, or null. The pointer leads into the
// caller's vector, so it is good only while that vector lives and isn't reassigned.
const UiElement* find(const std::vector<UiElement>& es, const char* name) {
    for (const UiElement& e : es)
        if (e.object->name == name) return &e;
    return nullptr;
}

// Covers the rule for objects without a ScreenRect: those with no children stack as rows, and
// those with children fill their parent. Canvas and Screen hold no widget of their own, so only A,
// B, Panel and Label come out as elements.
TEST(UiLayout, LeavesStackAsCentredRowsAndGroupsCoverTheirParent) {
    World world;
    GameObject& canvas = world.createObject("Canvas");
    GameObject& screen = world.createObject("Screen", &canvas.transform());
    addButton(world, "A", &screen.transform());
    addButton(world, "B", &screen.transform());
    GameObject& panel = world.createObject("Panel", &canvas.transform());
    panel.addComponent<Image>();
    world.createObject("Label", &panel.transform()).addComponent<Text>().text = "Hi";
    world.createObject("Scenery");  // holds no widget: not part of the canvas

    const auto es = layoutUi(world, 1000, 2000);
    ASSERT_EQ(es.size(), 4u) << "a button with an image draws once, as the image";
    const UiElement* a = find(es, "A");
    const UiElement* b = find(es, "B");
    ASSERT_TRUE(a && b);
    // Two rows of a tenth of the screen each (the cap), centred: 800..1000 and 1000..1200.
    EXPECT_FLOAT_EQ(a->rect.h, 160.0f);
    // y counts up from the bottom, so A, created first, gets the upper row 1000..1200. A widget
    // fills 80% of its row each way: 160 of 200 high leaves 20 above and below, and 800 of 1000
    // wide leaves 100 at each side.
    EXPECT_FLOAT_EQ(a->rect.y, 1000.0f + 20.0f);
    EXPECT_FLOAT_EQ(b->rect.y, 800.0f + 20.0f);
    EXPECT_FLOAT_EQ(a->rect.x, 100.0f);
    EXPECT_FLOAT_EQ(a->rect.w, 800.0f);
    // Panel has a child, so it is a group and fills the whole canvas although it also draws an
    // image.
    const UiElement* p = find(es, "Panel");
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->rect.w, 1000.0f);
    EXPECT_FLOAT_EQ(p->rect.h, 2000.0f);
    // The label sits on the panel, inset by 5% of its shorter side: one row in 50..1950.
    const UiElement* label = find(es, "Label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->kind, UiKind::Text);
    EXPECT_EQ(label->text, "Hi");
    // The inset is 0.05 * 1000 = 50, which leaves a width of 900; the row's own side margin is a
    // tenth of that, so x = 50 + 90 = 140.
    EXPECT_FLOAT_EQ(label->rect.x, 50.0f + 0.1f * 900.0f);
    // The row is still 200 high, a tenth of the screen and not of the inset panel, so around the
    // centre at 1000 it spans 900..1100. A tenth of the panel's inner 1900 would give 905 + 19
    // instead.
    EXPECT_FLOAT_EQ(label->rect.y, 900.0f + 20.0f);
}

// A designer's rectangle places the object exactly, its children share it, and the rule's rows
// are shared only by the siblings that have none.
TEST(UiLayout, AScreenRectPlacesItsObjectExactlyAndTakesNoRow) {
    World world;
    GameObject& canvas = world.createObject("Canvas");
    Button& corner = addButton(world, "Corner", &canvas.transform());
    // The four values are fractions of the parent with y going up, so this is the bottom right
    // corner: x 750..1000 and y 0..200 on a 1000 by 2000 screen.
    ScreenRect& r = corner.gameObject().addComponent<ScreenRect>();
    r.xMin = 0.75f;
    r.yMin = 0.0f;
    r.xMax = 1.0f;
    r.yMax = 0.1f;
    addButton(world, "Row", &canvas.transform());
    GameObject& panel = world.createObject("Panel", &canvas.transform());
    panel.addComponent<Image>();
    ScreenRect& top = panel.addComponent<ScreenRect>();
    // Only the lower edge is set. The expectations below need the other edges to keep defaults
    // that span the parent, which gives the top half, y 1000..2000.
    top.yMin = 0.5f;
    addButton(world, "Inside", &panel.transform());

    const auto es = layoutUi(world, 1000, 2000);
    const UiElement* c = find(es, "Corner");
    const UiElement* row = find(es, "Row");
    const UiElement* p = find(es, "Panel");
    const UiElement* inside = find(es, "Inside");
    ASSERT_TRUE(c && row && p && inside);
    // A placed widget fills its rectangle exactly, without the 80% shrink that a row applies.
    EXPECT_FLOAT_EQ(c->rect.x, 750.0f);
    EXPECT_FLOAT_EQ(c->rect.y, 0.0f);
    EXPECT_FLOAT_EQ(c->rect.w, 250.0f);
    EXPECT_FLOAT_EQ(c->rect.h, 200.0f);
    // The one unplaced button is the only row: centred on the screen.
    EXPECT_FLOAT_EQ(row->rect.y, 900.0f + 20.0f);
    EXPECT_FLOAT_EQ(p->rect.y, 1000.0f);
    EXPECT_FLOAT_EQ(p->rect.h, 1000.0f);
    // Inside the placed panel, no inset: its single row is centred in the top half.
    EXPECT_FLOAT_EQ(inside->rect.y, 1400.0f + 20.0f);
    // A tenth of the full 1000 width. With the 5% inset of an unplaced panel this would be 140, as
    // for the label in the test above.
    EXPECT_FLOAT_EQ(inside->rect.x, 100.0f);

    // With the rectangle disabled Corner goes back to being a row, so its width changes from 250
    // to 80% of the screen.
    r.setEnabled(false);
    const auto again = layoutUi(world, 1000, 2000);
    const UiElement* unplaced = find(again, "Corner");
    ASSERT_TRUE(unplaced);
    EXPECT_FLOAT_EQ(unplaced->rect.w, 800.0f)
        << "a disabled rectangle leaves the object to the rule";
}

// validate returns an empty result for a rectangle it accepts. Touching the parent's edges is
// fine; reaching past them, having no width, or having a minimum above its maximum is not.
TEST(ScreenRectCheck, RefusesRectanglesOutsideTheParentOrInsideOut) {
    struct Case {
        float xMin, yMin, xMax, yMax;
        bool ok;
    };
    // Every ordered comparison with NaN is false, so a check that only looks for values out of
    // range would let it through. It needs a case of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0, 0, 1, 1, true},     {0.2f, 0.4f, 0.3f, 0.5f, true}, {-0.1f, 0, 1, 1, false},
        {0, 0, 1.5f, 1, false}, {0.5f, 0, 0.5f, 1, false},      {0, 0.6f, 1, 0.4f, false},
        {nan, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        ScreenRect r;
        r.xMin = c.xMin;
        r.yMin = c.yMin;
        r.xMax = c.xMax;
        r.yMax = c.yMax;
        EXPECT_EQ(ScreenRect::validate(r).empty(), c.ok)
            << c.xMin << " " << c.yMin << " " << c.xMax << " " << c.yMax;
    }
}

TEST(UiLayout, InactiveObjectsAndDisabledWidgetsAreLeftOutAndFreeTheirRows) {
    World world;
    GameObject& canvas = world.createObject("Canvas");
    Button& a = addButton(world, "A", &canvas.transform());
    Button& b = addButton(world, "B", &canvas.transform());
    // The two ways of hiding are different: A's whole object goes inactive and yields nothing,
    // while B loses only its image and must still appear through its Button.
    a.gameObject().setActive(false);
    b.gameObject().getComponent<Image>()->setEnabled(false);
    const auto es = layoutUi(world, 100, 100);
    ASSERT_EQ(es.size(), 1u);
    EXPECT_EQ(es[0].object, &b.gameObject());
    EXPECT_EQ(es[0].kind, UiKind::Button) << "a button without a shown image draws as a plain key";
    // One row of 10 centred in 100 spans 45..55, and its margin is 1. Had A kept its row, B would
    // be in the lower of two, at 40 + 1.
    EXPECT_FLOAT_EQ(es[0].rect.y, 45.0f + 1.0f);
}

// Parentless objects don't share rows: each is laid out over the whole screen by itself, so their
// single centred rows overlap at (50, 50) and the one created last lies on top.
TEST(UiLayout, TopmostPressTargetWinsAndTextLetsPressesThrough) {
    World world;
    Button& under = addButton(world, "Under", nullptr);
    GameObject& label = world.createObject("Label");
    label.addComponent<Text>().text = "over";
    auto es = layoutUi(world, 100, 100);
    const UiElement* hit = hitTest(es, {50, 50});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &under.gameObject());
    world.createObject("Blocker").addComponent<Image>().color = Color::clear();
    // Elements are a snapshot, so the new object shows up only after another layout. Assigning to
    // es also invalidates the old hit, which is why it is looked up again before use.
    es = layoutUi(world, 100, 100);
    hit = hitTest(es, {50, 50});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "Blocker") << "an invisible image still blocks, as a touch shield";
}

// Wires the real path of a press for the window tests: an SDL event goes to the backend, the input
// system samples it during a world step, and the pointer turns it into button clicks.
class UiWindowTest : public GlWindowTest {
  protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp returns here like any normal call, so it has
        // to be checked before going on with a window that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        g_clicks = 0;
        // Both pairs of sizes are equal, so event coordinates match framebuffer pixels one to one
        // and differ only in the direction of y.
        sdl.setSizes(Screen::width(), Screen::height(), Screen::width(), Screen::height());
        input.setBackend(&sdl);
        world.addSystem(&input);
        world.addSystem(&pointer);
    }
    void TearDown() override {
        // The world belongs to the base fixture and outlives this class's members, so the systems
        // must be taken out before they are destroyed. They leave in the reverse of the order they
        // were added.
        world.removeSystem(&pointer);
        world.removeSystem(&input);
        GlWindowTest::TearDown();
    }
    // A mouse button event at window coordinates (origin top left, as SDL reports them).
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        // The id of a real mouse, as opposed to SDL_TOUCH_MOUSEID, which marks mouse events that
        // SDL makes from touches.
        e.button.which = 0;
        e.button.x = x;
        e.button.y = y;
        // Handed straight to the backend without SDL's queue. Nothing reacts until the next
        // frame() steps the world.
        sdl.handle(e);
    }
    void frame() { world.step(1.0f / 60.0f); }

    SdlInput sdl;
    InputSystem input;
    UiPointer pointer;
};

TEST_F(UiWindowTest, ButtonDrawsInItsRowAndAClickOnItCallsItsBinding) {
    GameObject& canvas = world.createObject("Canvas");
    Button& play = addButton(world, "Play", &canvas.transform(), Color::green());
    // Play is the only widget, so the first element is its own. The rectangle is in pixels from
    // the bottom left, the same origin that at() is read with here.
    const UiRect r = layoutUi(world, Screen::width(), Screen::height()).front().rect;
    draw();
    // Beside its word and icon, in the lower half (the upper half is lightened).
    const Rgba inside = at(static_cast<int>(r.x + r.w - 2), static_cast<int>(r.y + r.h * 0.25f));
    EXPECT_GT(inside.g, 250);
    EXPECT_LT(inside.r, 5);
    // Rows keep a tenth of the width free at each side, so this corner pixel must still be sky.
    const Rgba outside = at(1, 1);
    EXPECT_EQ(outside.g, byte(sky.color.g));

    const int cx = static_cast<int>(r.x + r.w / 2);
    const int cy = Screen::height() - static_cast<int>(r.y + r.h / 2);  // to SDL's top-left origin
    mouse(SDL_MOUSEBUTTONDOWN, cx, cy);
    frame();
    EXPECT_EQ(g_clicks, 0) << "a click is a release";
    mouse(SDL_MOUSEBUTTONUP, cx, cy);
    frame();
    EXPECT_EQ(g_clicks, 1);

    // Pressed on the button but released off it: no click; an unusable button: no click.
    mouse(SDL_MOUSEBUTTONDOWN, cx, cy);
    // In SDL coordinates y = 1 is the top edge of the window, far from the centred row. The press
    // lands on the button and the release does not.
    mouse(SDL_MOUSEBUTTONUP, cx, 1);
    frame();
    play.interactable = false;
    mouse(SDL_MOUSEBUTTONDOWN, cx, cy);
    mouse(SDL_MOUSEBUTTONUP, cx, cy);
    frame();
    // Still the single click from the first part, so neither of the two later press and release
    // pairs was counted.
    EXPECT_EQ(g_clicks, 1);
}

TEST_F(UiWindowTest, AShieldOverAButtonTakesThePress) {
    GameObject& canvas = world.createObject("Canvas");
    addButton(world, "Play", &canvas.transform());
    // A root of its own, created after the canvas, so it lies over Play and covers the centre of
    // the screen, where the press lands.
    GameObject& shield = world.createObject("Shield");
    shield.addComponent<Image>().color = Color::clear();
    const int cx = Screen::width() / 2, cy = Screen::height() / 2;
    mouse(SDL_MOUSEBUTTONDOWN, cx, cy);
    mouse(SDL_MOUSEBUTTONUP, cx, cy);
    frame();
    EXPECT_EQ(g_clicks, 0);
    // The same press now gets through, which shows that the shield stopped the first one and not a
    // wrong position. It also shows that a press and release within one frame make a full click.
    shield.setActive(false);
    mouse(SDL_MOUSEBUTTONDOWN, cx, cy);
    mouse(SDL_MOUSEBUTTONUP, cx, cy);
    frame();
    EXPECT_EQ(g_clicks, 1);
}

TEST_F(UiWindowTest, TextIsDrawnInItsColourInsideItsRect) {
    GameObject& label = world.createObject("Label");
    Text& t = label.addComponent<Text>();
    t.text = "MMMM";
    t.color = Color::red();
    draw();
    // Counts matching pixels over the whole screen, since the exact shape of the glyphs isn't
    // known here. Strong red with little green can't be the sky, which has more green than red.
    int red = 0;
    for (int y = 0; y < Screen::height(); ++y)
        for (int x = 0; x < Screen::width(); ++x)
            if (const Rgba p = at(x, y); p.r > 150 && p.g < 100) ++red;
    EXPECT_GT(red, 50);
    // An empty text must leave nothing behind, not even a background, so the centre shows the sky
    // again.
    t.text.clear();
    draw();
    EXPECT_EQ(at(Screen::width() / 2, Screen::height() / 2).r, byte(sky.color.r));
}

TEST_F(UiWindowTest, APartFilledBarShowsItsRestAsADimTrack) {
    GameObject& canvas = world.createObject("Canvas");
    GameObject& bar = world.createObject("Bar", &canvas.transform());
    Image& fill = bar.addComponent<Image>();
    fill.color = Color::red();
    fill.setFillAmount(0.5f);
    const UiRect r = layoutUi(world, Screen::width(), Screen::height()).front().rect;
    draw();
    const int y = static_cast<int>(r.y + r.h * 0.5f);
    // The fill runs from the left and ends at the middle, so samples at a quarter and three
    // quarters of the width lie well inside each half.
    const Rgba filled = at(static_cast<int>(r.x + r.w * 0.25f), y),
               rest = at(static_cast<int>(r.x + r.w * 0.75f), y);
    EXPECT_GT(filled.r, 240);
    EXPECT_LT(rest.r, 150) << "dimmer than the filled part";
    EXPECT_LT(rest.b, byte(sky.color.b) - 40) << "not the bare sky";
    EXPECT_GT(rest.r, rest.g) << "tinted by the bar's red (the sky has more green than red)";
}

TEST_F(UiWindowTest, ATurnedImageSwingsOnItsFoot) {
    // A needle standing from the screen's centre up; turned, it points the way it was turned.
    GameObject& canvas = world.createObject("Canvas");
    GameObject& needle = world.createObject("Needle", &canvas.transform());
    needle.addComponent<Image>().color = Color::red();
    auto& place = needle.addComponent<ScreenRect>();
    // A thin upright strip whose foot is at the centre of the screen and whose length is 0.3 of
    // the screen's height.
    place.xMin = 0.47f, place.xMax = 0.53f, place.yMin = 0.5f, place.yMax = 0.8f;
    const int w = Screen::width(), h = Screen::height();
    // Whether the pixel a quarter of the screen's height from the foot, `deg` counter-clockwise
    // from straight up, is the needle's.
    const auto redToward = [&](float deg) {
        // The reach of 0.25 is shorter than the needle's 0.3, so the sample falls on it when the
        // angle matches. Subtracting the sine makes positive angles go left, which is
        // counter-clockwise.
        const float a = deg * Mathf::Deg2Rad, reach = 0.25f * static_cast<float>(h);
        const Rgba p = at(static_cast<int>(0.5f * w - reach * std::sin(a)),
                          static_cast<int>(0.5f * h + reach * std::cos(a)));
        return p.r > 150 && p.g < 100;
    };
    // 80 and -80 catch a turn in the wrong direction, and 30 catches a needle that only snaps to
    // coarse steps. Even the closest pair, 0 and 30, puts the sample an eighth of the screen's
    // height off the needle's axis.
    for (const float turn : {0.0f, 80.0f, -80.0f, 30.0f}) {
        needle.transform().setLocalEulerAngles({0, 0, turn});
        const std::vector<UiElement> es = layoutUi(world, w, h);
        const UiElement* e = find(es, "Needle");
        ASSERT_TRUE(e);
        // The angle comes back signed: -80 must not turn into 280.
        EXPECT_NEAR(e->angle, turn, 1e-3f);
        draw();
        EXPECT_TRUE(redToward(turn)) << turn;
        for (const float other : {0.0f, 80.0f, -80.0f, 30.0f})
            if (other != turn) {
                EXPECT_FALSE(redToward(other)) << turn << " is not " << other;
            }
    }
}

}  // namespace
}  // namespace bl::test
