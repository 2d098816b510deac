// How the window dresses what the scene files describe: button words and icons from names,
// the phone-shaped canvas in a wide window, item grids, dialogs over later widgets, pictures
// read from files (and refused ones named once), the font fallback, effect bursts, runner
// figures and striped red.
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/physics.h"
#include "platform/ui.h"
#include "runtime/core/log.h"
#include "runtime/physics/physics_types.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/gl/texture_cache.h"
#include "runtime/render/gl/ui_renderer.h"
#include "runtime/render/scenery_layout.h"
#include "runtime/scene/asset_catalogue.h"
#include "runtime/ui/ui_layout.h"
#include "tests/runtime/desktop/gl_fixture.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

// Makes the commonest widget of these tests and leaves the rest bare: captions, a ScreenRect or
// children are added by the caller through the returned reference.
GameObject& pictureButton(World& w, const char* name, Transform* parent) {
    GameObject& g = w.createObject(name, parent);
    g.addComponent<RawImage>();
    g.addComponent<Button>();
    return g;
}

// Returns the first element whose object has this name, or null when the layout left the object
// out. The pointer aims into the vector passed in, so that vector must stay alive and unchanged
// while the result is used.
const UiElement* find(const std::vector<UiElement>& es, const std::string& name) {
    for (const UiElement& e : es)
        if (e.object->name == name) return &e;
    return nullptr;
}

// The comparisons are strict, so rectangles that only share an edge do not count as overlapping:
// one spanning 0..10 beside one starting at 10 fails on 10 < 10. Neighbouring cells may therefore
// touch.
bool overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A key says what its caption says; its name only picks the icon, and a key without a caption
// shows no word at all rather than its name dressed up as one.
TEST(ScreenLook, ButtonsSayTheirCaptionsNeverTheirNames) {
    struct Case {
        const char* name;
        const char* caption;
        const char* label;
        const char* icon;
    };
    // Setting_Button appears with and without a caption to show that the icon comes from the name
    // alone, while the label follows the caption in every row. Names such as Skip_Level_Button
    // give neither a word nor an icon when the caption is empty.
    const Case cases[] = {
        {"Play_Button", "PLAY", "PLAY", "Icon_Play"},
        {"Setting_Button", "SETTINGS", "SETTINGS", "Icon_Settings"},
        {"Setting_Button", "", "", "Icon_Settings"},
        {"Free_Diamond_BTN", "", "", ""},
        {"Skip_Level_Button", "", "", ""},
        {"Music_BT", "MUSIC", "MUSIC", "Icon_Music"},
        {"Vibrate_BT", "", "", "Icon_Vibration"},
        {"Close_BTN", "CLOSE", "CLOSE", "Icon_Close"},
        {"Rate_Share", "", "", "Icon_Rate"},
        {"__Button__", "", "", ""},
    };
    World world;
    for (const Case& c : cases) {
        GameObject& g = pictureButton(world, c.name, nullptr);
        g.getComponent<Button>()->caption = c.caption;
        // Fresh strings for each case, so nothing left by the previous button can pass for this
        // one's answer.
        std::string label, icon;
        buttonLabel(g, label, icon);
        EXPECT_EQ(label, c.label) << c.name;
        EXPECT_EQ(icon, c.icon) << c.name;
    }
    // Text under the button already says what it does.
    GameObject& worded = pictureButton(world, "Play_Button", nullptr);
    // The same name and caption gave PLAY and Icon_Play in the first case above. Only the Text
    // child differs here, so it alone must silence both the label and the icon.
    worded.getComponent<Button>()->caption = "PLAY";
    world.createObject("Word", &worded.transform()).addComponent<Text>().text = "GO";
    std::string label, icon;
    buttonLabel(worded, label, icon);
    EXPECT_EQ(label, "");
    EXPECT_EQ(icon, "");
}

TEST(ScreenLook, AWideWindowLaysWidgetsOutInACentredPhoneColumn) {
    struct Case {
        int w, h;
        UiRect canvas;
    };
    // The canvas is at most three quarters as wide as the window is high, and is centred. For
    // 1280x720 that is 720 * 3/4 = 540 wide, starting at (1280 - 540) / 2 = 370; for 600x600 it is
    // 450 wide, starting at 75. A 720x1280 window is narrower than its limit of 960, so the canvas
    // fills it.
    const Case cases[] = {{720, 1280, {0, 0, 720, 1280}},
                          {1280, 720, {370, 0, 540, 720}},
                          {600, 600, {75, 0, 450, 600}}};
    for (const Case& c : cases) {
        const UiRect r = canvasArea(c.w, c.h);
        EXPECT_FLOAT_EQ(r.x, c.canvas.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r.w, c.canvas.w) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r.h, c.canvas.h) << c.w << "x" << c.h;
    }
    World world;
    GameObject& wide = pictureButton(world, "Wide", nullptr);
    auto& rect = wide.addComponent<ScreenRect>();
    // The anchors are fractions of the canvas, not of the window: 0 to 1 has to come out as
    // 370..910 in the 1280 pixel window.
    rect.xMin = 0.0f;
    rect.xMax = 1.0f;
    const auto es = layoutUi(world, 1280, 720);
    // Stops the test here if the count is wrong, because the lines below index the first element.
    ASSERT_EQ(es.size(), 1u);
    EXPECT_FLOAT_EQ(es[0].rect.x, 370.0f)
        << "a full-width button does not stretch across the window";
    EXPECT_FLOAT_EQ(es[0].rect.w, 540.0f);
}

// None of these objects has a ScreenRect, so the layout has to find room for the title, the grid
// and the button by itself. The 1000x2000 window is narrower than three quarters of its height, so
// the canvas is the whole window.
TEST(ScreenLook, ItemCellsFormAGridOfSquaresBesideTheirSiblingRows) {
    World world;
    GameObject& panel = world.createObject("Shop_Panel");
    world.createObject("Title", &panel.transform()).addComponent<Text>().text = "Shop";
    GameObject& grid = world.createObject("Item_Grid", &panel.transform());
    // Seven cells fill one row of five and leave two for a second row, the fewest rows that can
    // show where the wrap falls.
    for (int i = 0; i < 7; ++i)
        pictureButton(world, ("Cell_" + std::to_string(i)).c_str(), &grid.transform());
    // Comes after the grid in the panel, so the grid has a sibling on either side that its two
    // rows could run into.
    pictureButton(world, "Buy_BTN", &panel.transform());
    const auto es = layoutUi(world, 1000, 2000);
    std::vector<const UiElement*> cells;
    // These pointers aim into es, which stays in scope and unchanged to the end of the test.
    for (int i = 0; i < 7; ++i) cells.push_back(find(es, "Cell_" + std::to_string(i)));
    for (const UiElement* c : cells) {
        // A cell the layout left out shows up as null, and must stop the test before it is
        // dereferenced.
        ASSERT_TRUE(c);
        EXPECT_FLOAT_EQ(c->rect.w, c->rect.h) << "square";
    }
    EXPECT_FLOAT_EQ(cells[0]->rect.y, cells[4]->rect.y) << "five to a row";
    // Screen y grows upwards, so the next row down has the smaller y.
    EXPECT_LT(cells[5]->rect.y, cells[0]->rect.y) << "the sixth starts the next row down";
    EXPECT_LT(cells[0]->rect.x, cells[1]->rect.x);
    // Compares each pair once, since b starts after a. The list holds whatever the layout
    // produced, so a panel or grid element lying behind its own cells would fail here too.
    for (std::size_t a = 0; a < es.size(); ++a)
        for (std::size_t b = a + 1; b < es.size(); ++b)
            EXPECT_FALSE(overlap(es[a].rect, es[b].rect))
                << es[a].object->name << " and " << es[b].object->name;
}

TEST(ScreenLook, AnOpenDialogHasACardAndDrawsOverTheWidgetsAfterIt) {
    World world;
    GameObject& screen = world.createObject("Home");
    GameObject& dialog = world.createObject("Dialog", &screen.transform());
    auto& r = dialog.addComponent<ScreenRect>();
    // On the canvas, 125..875 across and 0..1000 up, this card covers x 275..725 and y 200..800.
    r.xMin = r.yMin = 0.2f;
    r.xMax = r.yMax = 0.8f;
    pictureButton(world, "Ok_Button", &dialog.transform());
    // Created after the dialog under the same parent, so plain tree order would draw it over the
    // dialog. The test needs this order to mean anything.
    GameObject& later = world.createObject("Shop_Button", &screen.transform());
    later.addComponent<Image>();
    later.addComponent<Button>();
    auto& lr = later.addComponent<ScreenRect>();
    // Gives x 125..350 and y 250..300, which runs under the card's left edge at 275. The point
    // (300, 270) pressed below lies inside both rectangles.
    lr.xMin = 0.0f;
    lr.xMax = 0.3f;
    lr.yMin = 0.25f;
    lr.yMax = 0.3f;

    const auto es = layoutUi(world, 1000, 1000);
    // Home has no widget of its own and adds no element; the three are the later button, the
    // dialog and its Ok button.
    ASSERT_EQ(es.size(), 3u);
    EXPECT_EQ(es[0].object, &later) << "the later button draws first, under the dialog";
    EXPECT_EQ(es[1].object, &dialog);
    EXPECT_TRUE(es[1].panel) << "a card behind the dialog's widgets";
    EXPECT_EQ(es[2].object->name, "Ok_Button");
    // Where the dialog's card covers the later button, the card takes the press. (The canvas
    // of a square window is the centred column 125..875.)
    const UiElement* hit = hitTest(es, {300, 270});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &dialog);
    // The elements in es are a snapshot, so closing the dialog only shows after a new layout. That
    // layout is kept in a named variable because hit points into it.
    dialog.setActive(false);
    const auto closed = layoutUi(world, 1000, 1000);
    hit = hitTest(closed, {300, 270});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &later);
}

TEST(ScreenLook, AFlyingRewardTravelsToItsTargetWithItsLabel) {
    World world;
    GameObject& total = world.createObject("Total");
    total.addComponent<Text>().text = "500";
    auto& tr = total.addComponent<ScreenRect>();
    // On the canvas the target's centre is (800, 950) and its height is 100.
    tr.xMin = 0.8f, tr.xMax = 1.0f, tr.yMin = 0.9f, tr.yMax = 1.0f;
    GameObject& gem = world.createObject("Gem");
    // Hidden from the start, so that the flight is timed from the moment the gem is shown and not
    // from its creation.
    gem.setActive(false);
    gem.addComponent<Image>();
    auto& gr = gem.addComponent<ScreenRect>();
    // The gem rests at centre (500, 500) with height 200. The whole flight is therefore 300 to the
    // right, 450 up and 100 off its height.
    gr.xMin = 0.4f, gr.xMax = 0.6f, gr.yMin = 0.4f, gr.yMax = 0.6f;
    auto& fly = gem.addComponent<FlyTo>();
    fly.target = Ref<GameObject>(&total);
    fly.delay = 0.2f;
    fly.duration = 0.5f;
    world.createObject("Amount", &gem.transform()).addComponent<Text>().text = "+13";

    // Lays the world out afresh on each call, so it gives the position after the latest step. The
    // third component carries the height, not a depth, and a widget that is not laid out comes
    // back as -1 in all three.
    auto centre = [&](const char* name) {
        const auto es = layoutUi(world, 1000, 1000);
        const UiElement* e = find(es, name);
        return e ? Vector3{e->rect.x + e->rect.w / 2, e->rect.y + e->rect.h / 2, e->rect.h}
                 : Vector3{-1, -1, -1};
    };
    world.step(1.0f / 60.0f);
    gem.setActive(true);
    struct Moment {
        int frames;          // frames since shown
        float x, y, height;  // where the gem is then (canvas 125..875)
    };
    // Half a second in, the flight (0.2 s late, 0.5 s long) is at t = 0.6, eased by 3t^2 - 2t^3.
    const float p = 0.6f * 0.6f * (3.0f - 2.0f * 0.6f);
    // Frame 6 is 0.1 s in, still within the 0.2 s delay, so the gem has not moved. At frame 30 the
    // flight has used 0.3 s of its 0.5 s; p is 0.36 * 1.8 = 0.648, which puts the gem at about
    // (694.4, 791.6) with height 135.2.
    const Moment moments[] = {{6, 500, 500, 200},
                              {30, 500 + 300 * p, 500 + 450 * p, 200 - 100 * p}};
    // Counts frames across all the moments and on into the landing below, so the world is never
    // stepped twice for the same frame and the moments must be listed in rising order.
    int shown = 0;
    for (const Moment& m : moments) {
        for (; shown < m.frames; ++shown) world.step(1.0f / 60.0f);
        const Vector3 g = centre("Gem"), a = centre("Amount");
        EXPECT_NEAR(g.x, m.x, 1.0f) << m.frames;
        EXPECT_NEAR(g.y, m.y, 1.0f) << m.frames;
        EXPECT_NEAR(g.z, m.height, 1.0f) << m.frames;
        EXPECT_NEAR(a.x, g.x, 1.0f) << "the label goes with it";
    }
    // Landed: it has gone into the total, and neither it nor its label is drawn any more.
    for (; shown < 60; ++shown) world.step(1.0f / 60.0f);
    // Delay and flight together end at 0.7 s, or frame 42, so frame 60 is well past the landing.
    // Either a missing element or one of no width counts as not drawn.
    for (const char* name : {"Gem", "Amount"}) {
        const auto es = layoutUi(world, 1000, 1000);
        const UiElement* e = find(es, name);
        EXPECT_TRUE(!e || e->rect.w <= 0.0f) << name << " still drawn after landing";
    }
    const Vector3 midway = [&] {
        gem.setActive(false);
        gem.setActive(true);  // shown again: flies again from the start
        for (int i = 0; i < 30; ++i) world.step(1.0f / 60.0f);
        return centre("Gem");
    }();
    // Strictly between the start at 500 and the target at 800, so the gem is neither waiting nor
    // landed. The -1 that stands for a missing gem would fail as well.
    EXPECT_GT(midway.x, 500.0f);
    EXPECT_LT(midway.x, 800.0f);
    // The target vanishes while the gem is in the air. Six more frames bring it to 0.6 s, where t
    // is 0.8 and the eased share is 0.896, enough to have passed the top edge at 1000.
    total.setActive(false);
    for (int i = 0; i < 6; ++i) world.step(1.0f / 60.0f);  // most of the way, not yet landed
    EXPECT_GT(centre("Gem").y, 1000.0f) << "with no target on screen it leaves over the top";
}

TEST(ScreenLook, EffectsBurstWhilePlayingAndTheirShardsGoAfter) {
    World world;
    Material gold = makeMaterial("Gold", Color(1.0f, 0.85f, 0.2f, 0.9f));
    GameObject& effect = world.createObject("Magic_Goal");
    effect.transform().setPosition({0, 0, 10});
    effect.addComponent<MeshRenderer>().setMaterial(&gold);
    auto& ps = effect.addComponent<ParticleSystem>();
    ps.duration = 1.0f;
    ps.playOnAwake = true;
    GameObject& shard = world.createObject("Shard", &effect.transform());
    // One unit from the effect's centre, so the shard lies outside the 0.5 radius measured below
    // but within the 4.0 one.
    shard.transform().setLocalPosition({1, 0, 0});
    shard.addComponent<MeshRenderer>().setMaterial(&gold);

    // Builds a new draw list on each call and counts the items whose origin lies within the given
    // distance of the effect at (0, 0, 10). The origin is read from the translation part of the
    // model matrix, elements 12 to 14.
    auto countNear = [&](float within) {
        int n = 0;
        for (const DrawItem& d : buildDrawList(world, {0, 0, 0}, {0, 0, 1}))
            if ((Vector3{d.model.m[12], d.model.m[13], d.model.m[14]} - Vector3{0, 0, 10})
                    .magnitude() < within)
                ++n;
        return n;
    };
    world.step(1.0f / 60.0f);  // Start plays it
    const auto playing = buildDrawList(world, {0, 0, 0}, {0, 0, 1});
    EXPECT_GT(playing.size(), 10u) << "a burst of pieces";
    for (int i = 0; i < 30; ++i) world.step(1.0f / 60.0f);
    // The effect's own mesh sits exactly at the centre, so a count of zero also means that mesh is
    // not drawn while the burst plays.
    EXPECT_EQ(countNear(0.5f), 0) << "half a second on, the pieces have flown out";
    EXPECT_GT(countNear(4.0f), 10);
    // Brings the total to 71 frames, about 1.18 s, past the duration of 1 s.
    for (int i = 0; i < 40; ++i) world.step(1.0f / 60.0f);
    EXPECT_FALSE(ps.isPlaying());
    // Both objects are still active and still have their renderers, so an empty list means the
    // finished effect hides its own mesh and its child's.
    EXPECT_TRUE(buildDrawList(world, {0, 0, 0}, {0, 0, 1}).empty())
        << "nothing once it has played, shards too";
}

TEST(ScreenLook, RunnersAreFiguresAndRedThingsStriped) {
    registerPhysicsTypes();
    World world;
    Material red = makeMaterial("Red", Color(0.9f, 0.15f, 0.15f));
    Material orange = makeMaterial("Orange", Color(1.0f, 0.45f, 0.15f));
    Material green = makeMaterial("Green", Color(0.15f, 0.85f, 0.3f));
    struct Case {
        const char* what;
        Material* m;
        bool capsule, limbs;
        std::size_t items;
        bool striped;
    };
    // The last row expects two items because the body and the arm are each drawn; having a limb is
    // what keeps the capsule from being replaced by the person model.
    const Case cases[] = {
        {"red box", &red, false, false, 1, true},
        {"green box", &green, false, false, 1, false},
        {"orange runner", &orange, true, false, 1, false},
        {"runner with limbs of its own", &green, true, true, 2, false},
    };
    for (const Case& c : cases) {
        // A world for each case, so the item count covers only that case's objects.
        World w;
        GameObject& g = w.createObject(c.what);
        g.transform().setPosition({0, 0, 5});
        auto& mesh = g.addComponent<MeshRenderer>();
        mesh.setMaterial(c.m);
        if (c.capsule) mesh.mesh = "Capsule";
        if (c.limbs) {
            GameObject& arm = w.createObject("Arm", &g.transform());
            arm.addComponent<MeshRenderer>().setMaterial(c.m);
        }
        const auto items = buildDrawList(w, {0, 0, 0}, {0, 0, 1});
        EXPECT_EQ(items.size(), c.items) << c.what;
        // Calling front() on an empty list is undefined, so the test must stop here first.
        ASSERT_FALSE(items.empty()) << c.what;
        EXPECT_EQ(items.front().striped, c.striped) << c.what;
        // A runner without limbs of its own is the person model in its capsule's box.
        EXPECT_EQ(items.front().mesh, c.capsule && !c.limbs ? "Person" : "") << c.what;
    }
}

TEST(ScreenLook, ModelMeshesAreDrawnInTheBoxTheirShapeWouldFill) {
    registerPhysicsTypes();
    World w;
    Material metal = makeMaterial("Metal", Color(0.9f, 0.1f, 0.1f));
    GameObject& hammer = w.createObject("Hammer");
    hammer.transform().setPosition({0, 1, 5});
    // Three different scales, so the 1.8 checked below can only have come from the y axis.
    hammer.transform().setLocalScale({1.2f, 1.8f, 0.6f});
    auto& r = hammer.addComponent<MeshRenderer>();
    r.mesh = "Hammer";
    r.setMaterial(&metal);
    const auto items = buildDrawList(w, {0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(items.size(), 1u);
    // The mesh name passes through unchanged, and the colour is at least as red as the box that
    // comes out striped in the test above. That leaves the model name as the reason for no
    // stripes.
    EXPECT_EQ(items[0].mesh, "Hammer");
    EXPECT_FALSE(items[0].striped) << "a model shows what it is by its shape, red or not";
    // Element 5 is the y entry on the matrix diagonal. With no rotation it is the y scale alone.
    EXPECT_FLOAT_EQ(items[0].model.m[5], 1.8f) << "the unit box, scaled as the object is";
    for (const char* builtIn : {"Cube", "Sphere", "Capsule", "Plane", "Quad"})
        EXPECT_TRUE(isPrimitiveMesh(builtIn));
    EXPECT_FALSE(isPrimitiveMesh("Tree_Pine"));
}

TEST(ScreenLook, SceneryStandsBesideTheRoadTheSameWayEveryTime) {
    Theme t;
    t.scenery = {SceneryRow{"Tree_Round", Color::green(), 6.0f, 5.0f, 14.0f, 0.8f, 1.4f, 3},
                 SceneryRow{"Rock", Color::white(), 10.0f, 3.0f, 4.0f, 1.0f, 1.0f, 4}};
    const auto a = layScenery(t, {0, 0, 100}, -20, 200);
    const auto b = layScenery(t, {0, 0, 100}, -20, 200);
    // Both lists are indexed together below, so a difference in length has to end the test.
    ASSERT_EQ(a.size(), b.size());
    int left = 0, right = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared exactly, not within a tolerance: the same theme and span must repeat the same
        // placement to the last bit.
        EXPECT_EQ(a[i].position.x, b[i].position.x);
        EXPECT_EQ(a[i].position.z, b[i].position.z);
        // The road runs along z at x = 0, so the distance from it is the size of x and its sign
        // tells the side.
        const float across = std::abs(a[i].position.x);
        const bool rock = *a[i].model == "Rock";
        EXPECT_GE(across, rock ? 3.0f : 5.0f) << "never on the road";
        EXPECT_LE(across, rock ? 4.0f : 14.0f);
        // The span asked for runs from 20 behind to 200 ahead of z = 100, which is 80..300. The 6
        // allowed beyond each end widens the accepted range to 74..306.
        EXPECT_GE(a[i].position.z, 100 - 20 - 6.0f);
        EXPECT_LE(a[i].position.z, 100 + 200 + 6.0f);
        EXPECT_GE(a[i].scale, rock ? 1.0f : 0.8f);
        (a[i].position.x < 0 ? left : right)++;
    }
    EXPECT_EQ(left, right) << "both sides of the road";
    EXPECT_GT(left, 40);
    // Another seed spreads them otherwise.
    t.scenery[0].seed = 99;
    // Only the first row's seed has changed, and the first item placed must already differ.
    EXPECT_NE(layScenery(t, {0, 0, 100}, -20, 200)[0].position.x, a[0].position.x);
}

// Adds nothing to the window fixture; it only gives the tests below a suite name of their own.
class PictureFileTest : public GlWindowTest {};

// Each kind of widget quad keeps its look whichever way it is drawn: a plain bar fills its
// corners, a button face rounds them off, words show in their colour over a see-through one.
TEST_F(PictureFileTest, PlainRoundedAndWordedQuadsEachKeepTheirShape) {
    // Declared before the renderer that is given it, so it is destroyed after the renderer.
    TextureCache cache("");
    std::string error;
    auto ui = UiRenderer::create(error, cache);
    ASSERT_TRUE(ui) << error;
    auto element = [](UiKind kind, UiRect r, Color c) {
        UiElement e;
        e.kind = kind;
        e.rect = r;
        e.color = c;
        return e;
    };
    UiElement words = element(UiKind::Text, {0, 100, 90, 40}, {1, 1, 0, 1});
    words.text = "WWW";
    // The four rectangles do not touch one another, so each spot sampled below shows one quad over
    // the black background. The kinds are mixed so that the look of one quad would show up if it
    // carried over to the next.
    const std::vector<UiElement> elements = {
        element(UiKind::Image, {0, 0, 30, 30}, {1, 0, 0, 1}),
        element(UiKind::Button, {40, 0, 48, 40}, {0, 0, 1, 1}),
        element(UiKind::Image, {0, 60, 90, 30}, {0, 1, 0, 0.5f}),
        words,
    };
    // Opaque black gives a known backdrop: the half-transparent bar blends against it and the
    // button's cut corner lets it through.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui->draw(elements, Screen::width(), Screen::height());
    // Stored in the fixture's member, which is where at() looks up its pixels.
    pixels = readPixels(Screen::width(), Screen::height());
    struct Spot {
        const char* what;
        int x, y;
        Rgba want;
    };
    // The see-through bar is full green at half opacity over black, 255 * 0.5 = 127.5, hence 128.
    // The button covers x 40..88 and y 0..40, so (40, 0) is the very corner that rounding removes.
    const Spot spots[] = {{"the bar's corner", 0, 0, {255, 0, 0, 255}},
                          {"the bar's middle", 15, 15, {255, 0, 0, 255}},
                          {"the button face's corner", 40, 0, {0, 0, 0, 255}},
                          {"the button face's middle", 64, 10, {0, 0, 255, 255}},
                          {"half the see-through bar over black", 45, 75, {0, 128, 0, 255}}};
    for (const Spot& s : spots) {
        const Rgba p = at(s.x, s.y);
        EXPECT_NEAR(p.r, s.want.r, 3) << s.what;
        EXPECT_NEAR(p.g, s.want.g, 3) << s.what;
        EXPECT_NEAR(p.b, s.want.b, 3) << s.what;
    }
    // Adds one for each clearly yellow pixel inside the words' rectangle. The loose thresholds and
    // the low total keep the check independent of how a particular font shapes and smooths its
    // letters.
    int yellow = 0;
    for (int y = 100; y < 140; ++y)
        for (int x = 0; x < 90; ++x)
            yellow += at(x, y).r > 180 && at(x, y).g > 180 && at(x, y).b < 90;
    EXPECT_GT(yellow, 20) << "the words show in their colour";
}

TEST_F(PictureFileTest, PicturesLoadAndBadFilesAreNamedOnceAndDrawnInColour) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("bl_textures_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the cache opens it.
    std::ofstream(dir / "Damaged.png") << "not a picture";
    fs::copy_file(fs::path(BRAINLANE_ASSET_DIR) / "textures" / "Diamond.png", dir / "Diamond.png",
                  fs::copy_options::overwrite_existing);
    {
        // Starts capturing before the cache exists. The enclosing block also ends the cache's life
        // before the folder is removed.
        LogCapture log;
        TextureCache cache(dir.string());
        struct Case {
            const char* name;
            bool loads;
            const char* says;
        };
        const Case cases[] = {{"Diamond", true, ""},
                              {"Missing", false, "no such picture"},
                              {"Damaged", false, "not a readable picture"}};
        for (const Case& c : cases) {
            const GlTexture& t = cache.get(c.name);
            EXPECT_EQ(t.id != 0, c.loads) << c.name;
            // Asks again for the same name: a picture that failed must not be reported a second
            // time.
            cache.get(c.name);
            int lines = 0;
            // The log runs on through all three cases, but none of the names contains another, so
            // each count sees only its own file's lines.
            for (const std::string& l : log.lines())
                lines += l.find(std::string(c.name) + ".png") != std::string::npos;
            EXPECT_EQ(lines, c.loads ? 0 : 1) << c.name << ": named once";
            if (c.loads) {
                EXPECT_EQ(t.width, 128);
            } else {
                EXPECT_TRUE(log.contains(c.says)) << c.name;
            }
        }
    }
    fs::remove_all(dir);
}

// The catalogue's size bounds the picture's file: a 256x256 file where the catalogue says
// 128x128 is refused from its header, and the same file under a name the catalogue gives room
// for (or does not name) loads.
TEST_F(PictureFileTest, AFileLargerThanItsCatalogueSizeIsNotDecoded) {
    const fs::path dir = fs::temp_directory_path() / ("bl_sized_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // One 256x256 picture under three names, so whatever differs between the results comes from
    // the catalogue entry and not from the file.
    for (const char* name : {"Small", "Roomy", "Unnamed"})
        fs::copy_file(fs::path(BRAINLANE_ASSET_DIR) / "textures" / "Track.png",
                      dir / (std::string(name) + ".png"), fs::copy_options::overwrite_existing);
    std::string error;
    // Unnamed is left out on purpose, to cover a picture for which the catalogue sets no limit.
    const auto catalogue = AssetCatalogue::fromText(
        R"({"textures": {"Small": {"width": 128, "height": 128},
                         "Roomy": {"width": 512, "height": 256}}})",
        "catalogue.json", error);
    ASSERT_NE(catalogue, nullptr) << error;
    {
        LogCapture log;
        // The cache gets a plain pointer, so the catalogue must outlive it; the inner block makes
        // sure of that.
        TextureCache cache(dir.string(), catalogue.get());
        EXPECT_EQ(cache.get("Small").id, 0u);
        EXPECT_TRUE(log.contains((dir / "Small.png").string() +
                                 ": 256x256 pixels, more than the 128x128 it may have"));
        // The entry's height of 256 equals the picture's own, so a size that exactly meets the
        // limit is accepted.
        EXPECT_EQ(cache.get("Roomy").width, 256);
        EXPECT_EQ(cache.get("Unnamed").width, 256);
    }
    fs::remove_all(dir);
}

TEST_F(PictureFileTest, AMissingFontFallsBackAndTextStillShows) {
    LogCapture log;
    TextureCache cache("");
    std::string error;
    auto ui = UiRenderer::create(error, cache, "/nonexistent/font.ttf");
    ASSERT_TRUE(ui) << error;
    EXPECT_TRUE(log.contains("/nonexistent/font.ttf: cannot open the font"));
    // fontPath() has to name the font really in use, not the one that was asked for.
    EXPECT_NE(ui->fontPath(), "/nonexistent/font.ttf");
    UiElement label;
    label.object = &world.createObject("Label");
    label.kind = UiKind::Text;
    label.text = "MMMM";
    label.color = Color::red();
    // The label covers the whole window, so the count below finds the letters wherever the
    // renderer places them inside it.
    label.rect = {0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui->draw({label}, kWidth, kHeight);
    pixels = readPixels(kWidth, kHeight);
    // The clear was black and the text is red, so the red channel alone tells letter pixels from
    // background. Fifty is a low bar that does not depend on which fallback font was found.
    int red = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) red += at(x, y).r > 150 ? 1 : 0;
    EXPECT_GT(red, 50);
}

}  // namespace
}  // namespace bl::test
