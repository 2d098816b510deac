// The scene as the window draws it: shapes where the camera mapping puts them, sized by their
// colliders, coloured by their materials, over the sky colour.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/physics.h"
#include "platform/ui.h"
#include "runtime/core/log.h"
#include "runtime/physics/physics_types.h"
#include "tests/runtime/desktop/gl_fixture.h"

namespace bl::test {
namespace {

// Adds shape building and colour tests to the window fixture. Tests fill the world, call draw(),
// then read single pixels with at() or scan the whole picture in pixels.
class SceneRenderTest : public GlWindowTest {
  protected:
    // The material is handed over by address, so it must outlive the drawing of the shape. Scale
    // is left alone; tests that need another size set it on the returned object.
    GameObject& addShape(const char* name, Vector3 position, Material& m,
                         const char* mesh = "Cube") {
        GameObject& g = world.createObject(name);
        g.transform().setPosition(position);
        auto& r = g.addComponent<MeshRenderer>();
        r.mesh = mesh;
        r.setMaterial(&m);
        return g;
    }
    // Red things are drawn with white stripes, so a red pixel may be a pale one.
    bool isRed(Rgba p) const { return p.r > 90 && p.r > 2 * p.g && p.r > 2 * p.b; }
    // Each channel may be off by one, which leaves room for rounding between the float colour and
    // the stored byte.
    bool isSky(Rgba p) const {
        return std::abs(p.r - byte(sky.color.r)) <= 1 && std::abs(p.g - byte(sky.color.g)) <= 1 &&
               std::abs(p.b - byte(sky.color.b)) <= 1;
    }
    Material red = makeMaterial("Red", Color::red());
};

TEST_F(SceneRenderTest, RedBoxAheadShowsRedAtTheCentreAndSkyAtTheCorners) {
    addCamera();
    addShape("Box", {0, 0, 5}, red);
    draw();
    EXPECT_TRUE(isRed(at(kWidth / 2, kHeight / 2)));
    for (auto [x, y] :
         {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_TRUE(isSky(at(x, y))) << x << "," << y;
}

TEST_F(SceneRenderTest, ShapesLandWhereTheCameraMapsThem) {
    // The camera is moved, tilted and turned, so a mistake in any part of the mapping would put
    // the box somewhere else; a camera at the origin looking along z would hide many of them.
    Camera& cam = addCamera({1, 2, -3});
    cam.transform().setEulerAngles({10, 20, 0});
    // A point a quarter of the way across and three quarters of the way up, 8 units from the
    // camera. Pixel rows count from the bottom, as screen points do, so the same fractions serve
    // for reading the pixel.
    const Vector3 spot = cam.ScreenToWorldPoint({kWidth * 0.25f, kHeight * 0.75f, 8});
    GameObject& box = addShape("Box", spot, red);
    // Kept small so that the box cannot reach the opposite quarter point, which must show sky.
    box.transform().setLocalScale({0.3f, 0.3f, 0.3f});
    draw();
    EXPECT_TRUE(isRed(at(kWidth / 4, kHeight * 3 / 4)));
    EXPECT_TRUE(isSky(at(kWidth * 3 / 4, kHeight / 4)));
}

struct SizeCase {
    const char* name;
    std::function<void(GameObject&)> fit;
    bool redAtEdge;  // a point 0.4 units right of the centre, 5 units ahead
};

TEST_F(SceneRenderTest, DrawnSizeFollowsTheColliderOrTheTransform) {
    // The probe sits 0.4 from the centre, so a shape shows there if its half width along x is
    // larger. The unit box has 0.5 and shows, a 0.2 box has 0.1 and does not, and the same box
    // scaled by 5 has 0.1 * 5 = 0.5 and shows again.
    const SizeCase cases[] = {
        {"unit box", [](GameObject&) {}, true},
        {"small box collider",
         [](GameObject& g) {
             g.addComponent<BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
         },
         false},
        {"scaled small box collider",
         [](GameObject& g) {
             g.addComponent<BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
             g.transform().setLocalScale({5, 5, 5});
         },
         true},
        {"collider centre moved away",
         [](GameObject& g) {
             // This box spans x from -2.5 to -1.5, so the drawn shape must leave the probe along
             // with its collider.
             g.addComponent<BoxCollider>().setCenter({-2, 0, 0});
         },
         false},
        {"small sphere collider",
         [](GameObject& g) { g.addComponent<SphereCollider>().setRadius(0.1f); }, false},
        {"lying capsule collider",
         [](GameObject& g) {
             auto& c = g.addComponent<CapsuleCollider>();
             c.setRadius(0.1f);
             c.setHeight(1.2f);
             // Direction 0 lays the capsule along x. Its half length of 1.2 / 2 = 0.6 covers the
             // probe, while an upright one with radius 0.1 would miss it.
             c.setDirection(0);
         },
         true},
        {"small trigger zone: the mesh shows",
         [](GameObject& g) {
             auto& c = g.addComponent<BoxCollider>();
             c.setSize({0.2f, 0.2f, 0.2f});
             // A trigger does not set the drawn size: the same 0.2 box that shrank the shape above
             // must now leave the unit cube as it is.
             c.setTrigger(true);
         },
         true},
        {"trigger zone moved away: the mesh stays",
         [](GameObject& g) {
             auto& c = g.addComponent<BoxCollider>();
             c.setCenter({-2, 0, 0});
             c.setTrigger(true);
         },
         true},
    };
    registerPhysicsTypes();
    addCamera();
    for (const SizeCase& c : cases) {
        GameObject& g = addShape(c.name, {0, 0, 5}, red);
        c.fit(g);
        // The camera supplies the probe's pixel, so the test does not depend on the window size or
        // the field of view.
        const Vector3 edge = Camera::main()->WorldToScreenPoint({0.4f, 0, 5});
        draw();
        EXPECT_EQ(isRed(at(static_cast<int>(edge.x), static_cast<int>(edge.y))), c.redAtEdge)
            << c.name;
        // All cases share one world, so a shape left active would cover the probe in the next
        // case.
        g.setActive(false);
    }
}

// Each stage leaves a single reason for the shape to be missing: first no camera, then a disabled
// renderer, then an inactive object.
TEST_F(SceneRenderTest, NothingButSkyWithoutAMainCameraOrForHiddenShapes) {
    GameObject& box = addShape("Box", {0, 0, 5}, red);
    draw();
    EXPECT_TRUE(isSky(at(kWidth / 2, kHeight / 2))) << "no camera";
    addCamera();
    box.getComponent<MeshRenderer>()->setEnabled(false);
    draw();
    EXPECT_TRUE(isSky(at(kWidth / 2, kHeight / 2))) << "renderer disabled";
    // Without this the last check would pass because of the renderer, whatever setActive did.
    box.getComponent<MeshRenderer>()->setEnabled(true);
    box.setActive(false);
    draw();
    EXPECT_TRUE(isSky(at(kWidth / 2, kHeight / 2))) << "object inactive";
}

TEST_F(SceneRenderTest, APlaneLiesFlatOnItsOrigin) {
    addCamera({0, 3, 0}).transform().setEulerAngles({90, 0, 0});  // looking straight down
    GameObject& pad = addShape("Pad", {0, 0, 0}, red, "Plane");
    pad.transform().setLocalScale({2, 1, 2});
    draw();
    EXPECT_TRUE(isRed(at(kWidth / 2, kHeight / 2))) << "seen from above";
    // From the side at the pad's own height, a flat pad is a line, not a block.
    pad.transform().setPosition({0, 0, 5});
    // Raised 0.2 above the pad so that its top still covers a few rows; seen exactly edge on, a
    // flat surface covers none.
    Camera::main()->transform().setPosition({0, 0.2f, 0});
    Camera::main()->transform().setEulerAngles({0, 0, 0});
    draw();
    int rows = 0;
    // Counts red pixels down the middle column, which gives the pad's drawn height in rows.
    for (int y = 0; y < kHeight; ++y) rows += isRed(at(kWidth / 2, y)) ? 1 : 0;
    EXPECT_GT(rows, 0) << "the pad's top, seen edge on";
    EXPECT_LT(rows, 6) << "no taller than a sliver";
}

TEST_F(SceneRenderTest, NearerShapeHidesFartherOne) {
    Material green = makeMaterial("Green", Color::green());
    addCamera();
    // The nearer box is added first, so painting in order of adding, without comparing depth,
    // would leave green at the centre.
    addShape("Near", {0, 0, 5}, red);
    addShape("Far", {0, 0, 8}, green);
    draw();
    EXPECT_TRUE(isRed(at(kWidth / 2, kHeight / 2)));
}

// Only the faces turned towards the camera are drawn of a closed shape; a shape mirrored by a
// negative scale turns its faces round and must still show its outside, from every side.
TEST_F(SceneRenderTest, AMirroredShapeLooksAsItDoesUnmirrored) {
    std::string error;
    // Replaces the fixture's view with one that reads the project's asset folder.
    view = DesktopView::create(error, BRAINLANE_ASSET_DIR);
    ASSERT_TRUE(view) << error;
    Material white = makeMaterial("White", Color::white());
    addCamera();
    struct Case {
        const char* mesh;
        Vector3 mirror;
    };
    // One negative axis reverses the winding of the triangles. Two do not, since (-1) * (-1) = 1
    // makes the result a half turn, so the second row guards against flipping on any negative
    // sign. The pictures are compared pixel by pixel, so a mesh added here must look the same when
    // mirrored along its axis.
    const Case cases[] = {{"Cube", {-1, 1, 1}},
                          {"Cube", {1, -1, -1}},
                          {"Sphere", {1, 1, -1}},
                          {"Tower", {-1, 1, 1}},
                          {"Tree_Pine", {1, 1, -1}}};
    for (const Case& c : cases) {
        GameObject& g = addShape(c.mesh, {0, -0.3f, 4}, white, c.mesh);
        g.transform().setEulerAngles({25, 40, 0});
        g.transform().setLocalScale({1.6f, 1.6f, 1.6f});
        draw();
        // A copy is needed because the next draw() refills pixels.
        const std::vector<std::uint8_t> plain = pixels;
        g.transform().setLocalScale({1.6f * c.mirror.x, 1.6f * c.mirror.y, 1.6f * c.mirror.z});
        draw();
        // A mirrored mesh splits its faces into triangles along other diagonals and rounds
        // its edges' pixels its own way; its faces are the same.
        int differ = 0, shape = 0;
        // Four bytes make a pixel. A pixel counts as different if its worst colour channel is off
        // by more than 6; alpha is not compared. It counts as part of the shape if its red differs
        // from the sky's in the unmirrored picture.
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            int most = 0;
            for (int k = 0; k < 3; ++k)
                most = std::max(most, std::abs(pixels[i + k] - plain[i + k]));
            differ += most > 6;
            shape += std::abs(plain[i] - byte(sky.color.r)) > 1;
        }
        // Without this check, a mesh that drew nothing either time would give no differences and
        // pass.
        EXPECT_GT(shape, kWidth * kHeight / 10) << c.mesh << " fills part of the view";
        // Up to one pixel in a hundred may differ, which covers edges but not a missing face.
        EXPECT_LT(differ, kWidth * kHeight / 100)
            << c.mesh << " mirrored " << c.mirror.x << " " << c.mirror.y << " " << c.mirror.z;
        g.setActive(false);
    }
}

TEST_F(SceneRenderTest, SeeThroughShapeListedFirstStillBlendsOverWhatLiesBehind) {
    Material glass = makeMaterial("Glass", Color(0, 0, 1, 0.5f));
    addCamera();
    // The pane is added before the box on purpose. Drawn in that order, it would blend with the
    // sky alone, and if it also wrote depth, the box behind would be rejected.
    addShape("Pane", {0, 0, 3}, glass);
    addShape("Box", {0, 0, 5}, red);
    draw();
    // Both colours must be present in this one pixel: red that came through the pane and blue from
    // the pane itself.
    const Rgba p = at(kWidth / 2, kHeight / 2);
    EXPECT_GT(p.r, 40) << "the box behind";
    EXPECT_GT(p.b, 40) << "the pane in front";
}

// A shape of an opaque colour whose picture has clear parts still shows what lies behind them,
// though it is drawn among the opaque shapes; a fully opaque picture hides it.
TEST_F(SceneRenderTest, APictureWithClearPartsShowsWhatLiesBehindIt) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("bl_clear_" + std::to_string(::getpid()));
    fs::create_directories(dir / "textures");
    struct Case {
        const char* picture;
        unsigned char alpha;
        bool redShows;
    };
    const Case cases[] = {{"Clear", 0, true}, {"Solid", 255, false}};
    for (const Case& c : cases) {
        std::vector<unsigned char> px(4 * 4 * 4, 255);  // white
        // Alpha is the fourth byte of each pixel, so the loop starts at 3 and moves by 4. The
        // colour stays white in both pictures and only their opacity differs.
        for (std::size_t i = 3; i < px.size(); i += 4) px[i] = c.alpha;
        const std::string file = (dir / "textures" / (std::string(c.picture) + ".png")).string();
        // The last argument is the length of a row in bytes: 4 pixels of 4 bytes.
        ASSERT_TRUE(stbi_write_png(file.c_str(), 4, 4, 4, px.data(), 16)) << file;
    }
    std::string error;
    view = DesktopView::create(error, dir.string());
    ASSERT_TRUE(view) << error;
    addCamera();
    addShape("Behind", {0, 0, 6}, red);
    GameObject& front = world.createObject("Front");
    front.transform().setPosition({0, 0, 3});
    auto& r = front.addComponent<MeshRenderer>();
    r.mesh = "Cube";
    Material white = makeMaterial("White", Color::white());
    Texture picture;
    // The material keeps pointing at this local texture, so giving it a new name in the loop below
    // switches the picture without touching the shape.
    white.mainTexture = &picture;
    r.setMaterial(&white);
    for (const Case& c : cases) {
        picture.name = c.picture;
        draw();
        const Rgba p = at(kWidth / 2, kHeight / 2);
        EXPECT_EQ(isRed(p), c.redShows) << c.picture << ": " << p.r << " " << p.g << " " << p.b;
    }
    fs::remove_all(dir);
}

struct WordsCase {
    const char* name;
    std::function<GameObject*(GameObject& label)>
        arrange;  // returns another object it made, if any
    bool shows;
};

// Counts pixels close to the label colour, which is about 255, 230, 26 in bytes. Pure green fails
// on red, and the pale glass colour fails on blue, so the other shapes in these scenes add
// nothing.
int yellowPixels(const std::vector<std::uint8_t>& px) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        n += px[i] > 180 && px[i + 1] > 180 && px[i + 2] < 90;
    return n;
}

TEST_F(SceneRenderTest, WorldTextShowsInItsColourUnlessHidden) {
    Material green = makeMaterial("Green", Color::green());
    Material glass = makeMaterial("Glass", Color(0.7f, 0.9f, 1.0f, 0.5f));
    const WordsCase cases[] = {
        {"plain", [](GameObject&) { return nullptr; }, true},
        {"over a shape behind",
         [&](GameObject&) {
             return &addShape("Back", {0, 0, 6}, green);
         },
         true},
        {"on the camera side of a glass pane",
         [&](GameObject&) {
             // With a depth of 0.1 the pane spans z from 4.05 to 4.15, so the words at z = 4 lie
             // just 0.05 in front of it and must not be lost behind it or tinted by it.
             GameObject& pane = addShape("Pane", {0, 0, 4.1f}, glass);
             pane.transform().setLocalScale({2, 2, 0.1f});
             return &pane;
         },
         true},
        {"turned to lie flat",
         [](GameObject& g) {
             g.transform().setEulerAngles({60, 0, 0});
             return nullptr;
         },
         true},
        {"behind a nearer shape",
         [&](GameObject&) {
             // The cube's front face is at z = 1.5, well before the words at z = 4, so not one
             // yellow pixel may remain.
             return &addShape("Front", {0, 0, 2}, green);
         },
         false},
        {"no words",
         [](GameObject& g) {
             g.getComponent<TextMesh>()->text.clear();
             return nullptr;
         },
         false},
        {"disabled",
         [](GameObject& g) {
             g.getComponent<TextMesh>()->setEnabled(false);
             return nullptr;
         },
         false},
        {"inactive",
         [](GameObject& g) {
             g.setActive(false);
             return nullptr;
         },
         false},
    };
    addCamera();
    for (const WordsCase& c : cases) {
        GameObject& label = world.createObject("Label");
        label.transform().setPosition({0, 0, 4});
        auto& words = label.addComponent<TextMesh>();
        words.text = "88";
        words.color = Color(1.0f, 0.9f, 0.1f);
        GameObject* other = c.arrange(label);
        draw();
        const int seen = yellowPixels(pixels);
        if (c.shows)
            EXPECT_GT(seen, 40) << c.name;
        else
            EXPECT_EQ(seen, 0) << c.name;
        label.setActive(false);
        // The extra shape has to go as well as the label, or the next case would be drawn with it
        // still in place.
        if (other) other->setActive(false);
    }
}

// Draws the same component twice with different words, so a picture kept from the first draw would
// be caught by the second.
TEST_F(SceneRenderTest, WorldTextIsRemadeWhenItsWordsChange) {
    addCamera();
    GameObject& label = world.createObject("Label");
    label.transform().setPosition({0, 0, 4});
    auto& words = label.addComponent<TextMesh>();
    words.color = Color(1.0f, 0.9f, 0.1f);
    words.text = "1";
    draw();
    const int one = yellowPixels(pixels);
    words.text = "888";
    draw();
    const int three = yellowPixels(pixels);
    // Makes the comparison below mean something: if the first words had drawn nothing, three times
    // zero would be easy to beat.
    EXPECT_GT(one, 10);
    EXPECT_GT(three, 3 * one) << "the new words, not the old picture stretched";
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// A themed place: its sky above the horizon, its ground beside the road below it, and a
// model that cannot be read named once and drawn as the plain box it stands in for.
TEST_F(SceneRenderTest, AThemeDrawsItsSkyAndGroundAndABadModelIsAPlainBoxNamedOnce) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("bl_place_" + std::to_string(::getpid()));
    fs::create_directories(dir / "themes");
    fs::create_directories(dir / "models");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the view is created. Black light with full ambient removes shading, and fog from 500
    // on stays clear of shapes at most 8 units away, so colours can be compared with the ones
    // written here.
    std::ofstream(dir / "themes" / "test.json")
        << R"({"sky": {"top": [0.0, 0.0, 1.0], "horizon": [1.0, 1.0, 0.0]}, "fog": {"start": 500, "end": 900},
              "light": {"color": [0, 0, 0], "ambient": [1, 1, 1]}, "ground": {"color": [0.0, 1.0, 0.0]}})";
    std::ofstream(dir / "models" / "Broken.glb") << "not a model";
    std::string error;
    view = DesktopView::create(error, dir.string());
    ASSERT_TRUE(view) << error;
    // Must exist before the first draw() so that the messages about the models are caught.
    LogCapture log;
    addCamera({0, 2, 0});
    world.createObject("Place").addComponent<SceneryTheme>().theme = "test";
    // Placed at the camera's height and straight ahead, so the box that replaces the model covers
    // the centre pixel.
    GameObject& box = addShape("Stand_In", {0, 2, 6}, red, "Broken");
    box.transform().setLocalScale({0.6f, 0.6f, 0.6f});
    // Names a model with no file at all, for the second kind of failure. It is small and off to
    // the left, clear of the centre pixel.
    addShape("Gone", {-1.5f, 2, 8}, red, "Gone").transform().setLocalScale({0.3f, 0.3f, 0.3f});
    draw();
    // The second draw meets the same two bad models again; if failures were not remembered, each
    // would be logged twice.
    draw();
    // Rows count from the bottom, so kHeight - 2 is near the top edge and 2 near the lower one.
    // Low red in the first rules out the yellow of the horizon.
    const Rgba top = at(kWidth / 2, kHeight - 2), bottom = at(2, 2);
    EXPECT_GT(top.b, 200) << "the sky's top colour above";
    EXPECT_LT(top.r, 120);
    EXPECT_GT(bottom.g, 200) << "the ground's colour below";
    EXPECT_LT(bottom.r, 60);
    EXPECT_TRUE(isRed(at(kWidth / 2, kHeight / 2))) << "the refused model is drawn as a box";
    for (const char* name : {"Broken.glb", "Gone.glb"}) {
        int lines = 0;
        // Adds one for each logged line that contains the file name, so the sum must be exactly 1
        // after two draws.
        for (const std::string& l : log.lines()) lines += l.find(name) != std::string::npos;
        EXPECT_EQ(lines, 1) << name << " is named once";
    }
    // The two failures must be told apart: one file exists but cannot be read, the other is not
    // there.
    EXPECT_TRUE(log.contains("not a readable glTF 2.0 file"));
    EXPECT_TRUE(log.contains("no such model file"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bl::test
