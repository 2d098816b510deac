// What a player sees, checked on pictures of the shipped game: `brainlane play --fixed-step`
// on the software renderer with no display, a screenshot after a known number of frames, and
// checks that the picture is not blank, that known places have the expected colours, that
// the buttons carry their labels (white glyph pixels on the button's face) and that the glass
// panes carry their answers.
//
// The pictures stay in the build tree for a person to look at:
//   <build>/render-checks/<name>.png
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/runtime/desktop/gl_fixture.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

struct Px {
    int r, g, b;
};

// A screenshot, read with positions as fractions of the widget canvas (the whole window up
// to 3/4 of its height wide, centred), measured from the bottom left as scene rectangles are.
class Picture {
public:
    bool load(const fs::path& file) {
        int c = 0;
        stbi_uc* p = stbi_load(file.c_str(), &w_, &h_, &c, 3);
        if (!p) return false;
        px_.assign(p, p + static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_) * 3);
        stbi_image_free(p);
        canvasW_ = std::min(w_, h_ * 3 / 4);
        canvasX_ = (w_ - canvasW_) / 2;
        return true;
    }
    Px at(float fx, float fy) const { return pixel(x(fx), y(fy)); }
    // How many pixels of the canvas rectangle (fractions) satisfy `pred`.
    int count(float x0, float y0, float x1, float y1, const std::function<bool(Px)>& pred) const {
        int n = 0;
        for (int py = y(y1); py <= y(y0); ++py)
            for (int px = x(x0); px <= x(x1); ++px) n += pred(pixel(px, py)) ? 1 : 0;
        return n;
    }
    int area(float x0, float y0, float x1, float y1) const { return (x(x1) - x(x0) + 1) * (y(y0) - y(y1) + 1); }
    std::size_t distinctColours() const {
        std::set<int> seen;
        for (std::size_t i = 0; i + 2 < px_.size(); i += 3 * 7)
            seen.insert((px_[i] >> 3) << 10 | (px_[i + 1] >> 3) << 5 | (px_[i + 2] >> 3));
        return seen.size();
    }

private:
    int x(float fx) const { return std::clamp(canvasX_ + static_cast<int>(fx * canvasW_), 0, w_ - 1); }
    int y(float fy) const { return std::clamp(h_ - 1 - static_cast<int>(fy * h_), 0, h_ - 1); }
    Px pixel(int px, int py) const {
        const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(w_) + px) * 3;
        return {px_[i], px_[i + 1], px_[i + 2]};
    }
    int w_ = 0, h_ = 0, canvasW_ = 0, canvasX_ = 0;
    std::vector<std::uint8_t> px_;
};

bool near(Px p, Px want, int tolerance = 24) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}
bool white(Px p) { return p.r > 225 && p.g > 225 && p.b > 225; }
bool dark(Px p) { return p.r < 60 && p.g < 60 && p.b < 60; }
bool skyBlue(Px p) { return p.b > 200 && p.b > p.r + 60; }
// The dark blue ink of the answers on the glass panes, seen through nothing but its own blend.
bool answerInk(Px p) { return p.r < 70 && p.g < 80 && p.b > p.r + 25 && p.b < 150; }

// Faces as the widget renderer draws them (lower half, away from the lightened top).
const Px kBlueFace{41, 120, 245};
const Px kGreenFace{46, 199, 89};
const Px kSwitchOn{53, 199, 89};
const Px kCard{33, 48, 92};
const Px kBackdrop{20, 28, 56};

struct Rect {
    float x0, y0, x1, y1;
};

// A labelled button: its face colour fills much of the rectangle and white glyph pixels (the
// word and icon) cover a share of it that no blank face has.
void expectLabelledButton(const Picture& p, const char* what, Rect r, Px face) {
    const int area = p.area(r.x0, r.y0, r.x1, r.y1);
    const int faces = p.count(r.x0, r.y0, r.x1, r.y1, [&](Px q) { return near(q, face, 40); });
    const int glyphs = p.count(r.x0, r.y0, r.x1, r.y1, white);
    EXPECT_GT(faces, area / 4) << what << ": the button's face";
    EXPECT_GT(glyphs, area / 40) << what << ": its label";
    EXPECT_LT(glyphs, area / 2) << what << ": its label, not a white box";
}

struct Shot {
    const char* name;
    int width, height;
    long frames;
    std::string extra;  // more options for play
    std::function<void(const Picture&)> check;
};

constexpr const char* kPlay = "Canvas/Home_Screen/Play_Button@1.5";

const Shot kShots[] = {
    {"home-phone", 720, 1280, 150, "", [](const Picture& p) {
         expectLabelledButton(p, "play", {0.27f, 0.125f, 0.73f, 0.195f}, kGreenFace);
         expectLabelledButton(p, "shop", {0.03f, 0.305f, 0.21f, 0.355f}, kBlueFace);
         EXPECT_TRUE(skyBlue(p.at(0.5f, 0.995f))) << "sky above the HUD";
         EXPECT_GT(p.count(0.3f, 0.62f, 0.7f, 0.7f, white), 200) << "the level label";
     }},
    {"home-desktop", 1280, 720, 150, "", [](const Picture& p) {
         expectLabelledButton(p, "play", {0.27f, 0.125f, 0.73f, 0.195f}, kGreenFace);
         expectLabelledButton(p, "settings", {0.79f, 0.305f, 0.97f, 0.355f}, kBlueFace);
     }},
    {"run-skilled", 360, 640, 720, "--autopilot skilled", [](const Picture& p) {
         EXPECT_GT(p.count(0.15f, 0.82f, 0.85f, 0.9f, dark), 300) << "the sum to solve";
         EXPECT_TRUE(skyBlue(p.at(0.5f, 0.995f))) << "sky";
         // The brain bar is marked by its brain and framed by a dark track where it is empty.
         EXPECT_GT(p.count(0.2f, 0.92f, 0.28f, 0.97f, [](Px q) { return q.r > 200 && q.g < 170 && q.b > 150; }), 30)
             << "the brain mark";
         EXPECT_GT(p.count(0.29f, 0.925f, 0.71f, 0.965f, [](Px q) { return q.r < 90 && q.g < 100 && q.b < 140; }), 100)
             << "the bar's track";
         // The three glass panes ahead, each carrying an answer to choose.
         for (const Rect& pane : {Rect{0.27f, 0.48f, 0.42f, 0.63f}, Rect{0.43f, 0.48f, 0.57f, 0.63f},
                                  Rect{0.59f, 0.48f, 0.73f, 0.63f}})
             EXPECT_GT(p.count(pane.x0, pane.y0, pane.x1, pane.y1, answerInk), 40)
                 << "an answer on the pane from x " << pane.x0;
         EXPECT_GT(p.count(0.86f, 0.855f, 0.97f, 0.895f, white), 20) << "the pause icon";
         // Twelve seconds in, the swipe hint's white chevrons (wide, either side of the
         // centre line) have gone.
         const auto pale = [](Px q) { return q.r > 180 && q.g > 180 && q.b > 180; };
         EXPECT_LT(p.count(0.2f, 0.2f, 0.4f, 0.3f, pale) + p.count(0.6f, 0.2f, 0.8f, 0.3f, pale), 20)
             << "the swipe hint";
         EXPECT_EQ(p.count(0.27f, 0.125f, 0.73f, 0.195f, [](Px q) { return near(q, kGreenFace, 20); }), 0)
             << "no Play button during the run";
     }},
    {"past-the-finish", 360, 640, 1500, "--autopilot skilled", [](const Picture& p) {
         // Just past the finish line the camera rides under the banner: the track and the
         // gates ahead show, not a flat grey face across the lower screen.
         const auto flatGrey = [](Px q) {
             return q.r > 120 && q.r < 225 && std::abs(q.r - q.g) < 8 && std::abs(q.g - q.b) < 8;
         };
         EXPECT_LT(p.count(0.05f, 0.32f, 0.95f, 0.5f, flatGrey), p.area(0.05f, 0.32f, 0.95f, 0.5f) / 10)
             << "a slab between the camera and the runner";
     }},
    {"win-dialog", 360, 640, 2000, "--autopilot skilled", [](const Picture& p) {
         EXPECT_TRUE(near(p.at(0.1f, 0.8f), kCard, 12)) << "the dialog's card";
         // Its buttons sit at the bottom of the dialog: blue faces with white words.
         expectLabelledButton(p, "collect", {0.3f, 0.247f, 0.7f, 0.275f}, kBlueFace);
         expectLabelledButton(p, "video", {0.3f, 0.204f, 0.7f, 0.231f}, kBlueFace);
         EXPECT_GT(p.count(0.1f, 0.75f, 0.9f, 0.84f, white), 100) << "the level and reward labels";
         // The meter's bands lie along the needle's arc: an "x3" on either side at one height.
         EXPECT_GT(p.count(0.14f, 0.42f, 0.32f, 0.48f, white), 15) << "the left x3 band";
         EXPECT_GT(p.count(0.68f, 0.42f, 0.86f, 0.48f, white), 15) << "the right x3 band";
     }},
    {"shop-phone", 720, 1280, 150, "--click Canvas/Home_Screen/Shop_Button@1.5", [](const Picture& p) {
         EXPECT_TRUE(near(p.at(0.01f, 0.01f), kBackdrop, 8)) << "the shop covers the home screen";
         EXPECT_EQ(p.count(0.0f, 0.0f, 1.0f, 1.0f, [](Px q) { return near(q, kGreenFace, 12); }), 0)
             << "no home Play button behind the shop";
         EXPECT_GT(p.count(0.1f, 0.55f, 0.9f, 0.75f, [](Px q) { return q.r > 200 && q.g < 140; }), 100)
             << "item pictures in the grid";
         // The two "Coming Soon" lines read light on the dark card.
         for (float y : {0.21f, 0.15f})
             EXPECT_GT(p.count(0.3f, y, 0.7f, y + 0.04f, [](Px q) { return q.r > 150 && q.g > 160 && q.b > 200; }), 300)
                 << "the line at " << y;
     }},
    {"shop-desktop", 1280, 720, 150, "--click Canvas/Home_Screen/Shop_Button@1.5", [](const Picture& p) {
         EXPECT_TRUE(near(p.at(0.01f, 0.01f), kBackdrop, 8)) << "the shop covers the home screen";
         EXPECT_GT(p.count(0.1f, 0.55f, 0.9f, 0.75f, [](Px q) { return q.r > 200 && q.g < 140; }), 30)
             << "item pictures in the grid";
     }},
    {"settings-phone", 720, 1280, 150, "--click Canvas/Home_Screen/Setting_Panel/Setting_Button@1.5",
     [](const Picture& p) {
         EXPECT_TRUE(near(p.at(0.12f, 0.5f), kCard, 12)) << "the dialog's card";
         // Three rows, each a word and a switch showing "on" (a fresh store has every switch on).
         EXPECT_GT(p.count(0.55f, 0.6f, 0.85f, 0.75f, [](Px q) { return near(q, kSwitchOn, 20); }), 1500)
             << "switches on";
         EXPECT_GT(p.count(0.2f, 0.6f, 0.55f, 0.75f, white), 800) << "row words and icons";
     }},
};

class RenderCheckTest : public ::testing::TestWithParam<Shot> {};

TEST_P(RenderCheckTest, PictureShowsWhatAPlayerShouldSee) {
    const Shot& shot = GetParam();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions o;
    o.hidden = true;
    o.width = o.height = 8;
    std::string error;
    if (!DesktopWindow::open(o, error)) GTEST_SKIP() << "no GL context can be made here: " << error;

    const fs::path folder = BRAINLANE_RENDER_CHECK_DIR;
    fs::create_directories(folder);
    const fs::path png = folder / (std::string(shot.name) + ".png");
    const fs::path data = folder / (std::string(shot.name) + "-data");
    fs::remove(png);
    fs::remove_all(data);
    // The child's GL driver is unloaded before exit, which hides its one-time allocations
    // from the suppressions by name; the child still stops at any memory error.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 SDL_AUDIODRIVER=dummy '" BRAINLANE_EXE
                            "' play --fixed-step --fps 0 --data-dir '" + data.string() + "' --width " +
                            std::to_string(shot.width) + " --height " + std::to_string(shot.height) + " --frames " +
                            std::to_string(shot.frames) + " " + shot.extra + " --screenshot '" + png.string() +
                            "' > '" + (folder / (std::string(shot.name) + ".out")).string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream log(folder / (std::string(shot.name) + ".out"));
    std::stringstream said;
    said << log.rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said.str();
    fs::remove_all(data);

    Picture p;
    ASSERT_TRUE(p.load(png)) << png;
    EXPECT_GT(p.distinctColours(), 40u) << "not blank";
    shot.check(p);
}

// Each level is set in its own place: a small picture of each level's start (the home screen
// over the track) differs from every other level's in much of its area, not only in the
// labels (the road, the runners and the home screen's buttons are the same everywhere, so
// the share stays well below one). Kept small: ten runs of the game under the sanitizers.
TEST(RenderCheckPlaces, TheTenLevelStartsDifferFromEachOther) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions o;
    o.hidden = true;
    o.width = o.height = 8;
    std::string error;
    if (!DesktopWindow::open(o, error)) GTEST_SKIP() << "no GL context can be made here: " << error;
    const fs::path folder = fs::path(BRAINLANE_RENDER_CHECK_DIR) / "level-starts";
    fs::create_directories(folder);
    constexpr int kLevels = 10, kW = 144, kH = 256;
    std::vector<std::vector<unsigned char>> shots;
    for (int level = 1; level <= kLevels; ++level) {
        const std::string n = std::to_string(level);
        const fs::path png = folder / ("level-" + n + ".png"), data = folder / ("data-" + n);
        fs::remove(png);
        fs::remove_all(data);
        const std::string exe = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 SDL_AUDIODRIVER=dummy '" BRAINLANE_EXE "'";
        const std::string store = " --data-dir '" + data.string() + "'";
        std::string cmd;
        for (const std::string& kv : {"GAME_LEVEL " + n, "DISPLAY_LVL_NUMBER " + n, std::string("GAME_LEVEL_Direct1 100")})
            cmd += exe + " prefs" + store + " set " + kv + " > /dev/null && ";
        cmd += exe + " play --fixed-step --fps 0" + store + " --width " + std::to_string(kW) + " --height " +
               std::to_string(kH) + " --frames 90 --screenshot '" + png.string() + "' > '" +
               (folder / ("level-" + n + ".out")).string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "level " << n;
        fs::remove_all(data);
        int w = 0, h = 0, c = 0;
        stbi_uc* p = stbi_load(png.c_str(), &w, &h, &c, 3);
        ASSERT_TRUE(p && w == kW && h == kH) << png;
        shots.emplace_back(p, p + kW * kH * 3);
        stbi_image_free(p);
    }
    for (int a = 0; a < kLevels; ++a)
        for (int b = a + 1; b < kLevels; ++b) {
            int differing = 0;
            for (int i = 0; i < kW * kH; ++i) {
                int d = 0;
                for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(shots[a][i * 3 + k] - shots[b][i * 3 + k]));
                differing += d > 40 ? 1 : 0;
            }
            const double share = static_cast<double>(differing) / (kW * kH);
            EXPECT_GT(share, 0.15) << "levels " << a + 1 << " and " << b + 1 << " look alike: " << share;
            std::printf("levels %d and %d: %.0f%% of the picture differs\n", a + 1, b + 1, share * 100);
        }
}

INSTANTIATE_TEST_SUITE_P(Shipped, RenderCheckTest, ::testing::ValuesIn(kShots),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
}  // namespace bl::test
