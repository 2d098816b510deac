// What a player sees, checked on pictures of the shipped game: `brainlane play --fixed-step`
// on the software renderer with no display, a screenshot after a known number of frames, and
// checks that the picture is not blank, that known places have the expected colours, that
// the buttons carry their labels (white glyph pixels on the button's face) and that the glass
// panes carry their answers. Each run also writes the labels its last frame shows
// (`--ui-dump`): none may leave the window, none may overlap another, none is a placeholder.
//
// The pictures stay in the build tree for a person to look at:
//   <build>/render-checks/<name>.png
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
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
    int area(float x0, float y0, float x1, float y1) const {
        return (x(x1) - x(x0) + 1) * (y(y0) - y(y1) + 1);
    }
    std::size_t distinctColours() const {
        std::set<int> seen;
        for (std::size_t i = 0; i + 2 < px_.size(); i += 3 * 7)
            seen.insert((px_[i] >> 3) << 10 | (px_[i + 1] >> 3) << 5 | (px_[i + 2] >> 3));
        return seen.size();
    }

  private:
    int x(float fx) const {
        return std::clamp(canvasX_ + static_cast<int>(fx * canvasW_), 0, w_ - 1);
    }
    int y(float fy) const { return std::clamp(h_ - 1 - static_cast<int>(fy * h_), 0, h_ - 1); }
    Px pixel(int px, int py) const {
        const std::size_t i =
            (static_cast<std::size_t>(py) * static_cast<std::size_t>(w_) + px) * 3;
        return {px_[i], px_[i + 1], px_[i + 2]};
    }
    int w_ = 0, h_ = 0, canvasW_ = 0, canvasX_ = 0;
    std::vector<std::uint8_t> px_;
};

bool near(Px p, Px want, int tolerance = 24) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}
bool white(Px p) {
    return p.r > 225 && p.g > 225 && p.b > 225;
}
bool dark(Px p) {
    return p.r < 60 && p.g < 60 && p.b < 60;
}
bool skyBlue(Px p) {
    return p.b > 200 && p.b > p.r + 60;
}
// The dark blue ink of the answers on the glass panes, seen through nothing but its own blend.
bool answerInk(Px p) {
    return p.r < 70 && p.g < 80 && p.b > p.r + 25 && p.b < 150;
}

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

// One moment of a run: a picture and the labels it shows, written at a frame (counted from 1).
struct Moment {
    const char* name;
    long frame;
    std::function<void(const Picture&)> check;  // null: only the label and blank checks
    std::vector<std::string> says = {};         // labels the frame must show
};

// One `play` run, several moments of it: each run costs seconds under the sanitizers.
struct PlayRun {
    const char* name;
    int width, height;
    std::string extra;  // more options for play
    std::vector<Moment> moments;
    friend void PrintTo(const PlayRun& r, std::ostream* os) { *os << r.name; }
};

struct Label {
    std::string text;
    int x, y, w, h;
};

// The words an object's name would make if a label were built from it: the parts between
// underscores, upper case, without "BUTTON", "BTN" or "BT" ("Setting_Button" makes "SETTING").
std::string wordsOfName(const std::string& name) {
    std::string out, part;
    std::istringstream parts(name);
    while (std::getline(parts, part, '_')) {
        for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (part.empty() || part == "BUTTON" || part == "BTN" || part == "BT") continue;
        out += (out.empty() ? "" : " ") + part;
    }
    return out;
}

// From the shipped scenes and prefabs: the words every object name would make, and every word
// the data writes for a player (texts, captions, prefixes: any string that is not a name, a
// reference or a type). A label in the first set and not the second was made from a name.
struct ShippedWords {
    std::set<std::string> fromNames, written;
};

const ShippedWords& shippedWords() {
    static const ShippedWords words = [] {
        ShippedWords w;
        const std::set<std::string> structural = {
            "name", "id",        "ref",     "prefab", "type",   "component", "tag",   "method",
            "mesh", "materials", "texture", "scene",  "skybox", "clips",     "target"};
        std::function<void(const nlohmann::json&, const std::string&)> walk =
            [&](const nlohmann::json& j, const std::string& key) {
                if (j.is_object()) {
                    for (auto it = j.begin(); it != j.end(); ++it) {
                        if (it.key() == "name" && it.value().is_string())
                            w.fromNames.insert(wordsOfName(it.value().get<std::string>()));
                        walk(it.value(), it.key());
                    }
                } else if (j.is_array()) {
                    for (const auto& v : j) walk(v, key);
                } else if (j.is_string() && !structural.count(key)) {
                    w.written.insert(j.get<std::string>());
                }
            };
        for (const char* folder : {"scenes", "prefabs"})
            for (const auto& f : fs::directory_iterator(fs::path(BRAINLANE_ASSET_DIR) / folder)) {
                std::ifstream in(f.path());
                walk(nlohmann::json::parse(in, nullptr, false), "");
            }
        w.fromNames.erase("");
        return w;
    }();
    return words;
}

// What the label dump says about a screen a player reads.
void expectReadableLabels(const std::vector<Label>& labels, int width, int height,
                          const std::vector<std::string>& says) {
    const ShippedWords& words = shippedWords();
    for (const Label& l : labels) {
        EXPECT_FALSE(words.fromNames.count(l.text) && !words.written.count(l.text))
            << "\"" << l.text << "\" is an object's name, not the game's words";
        EXPECT_TRUE(l.x >= 0 && l.y >= 0 && l.x + l.w <= width && l.y + l.h <= height)
            << "\"" << l.text << "\" leaves the window";
        std::string lower = l.text;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(lower.find("coming soon"), std::string::npos)
            << "placeholder \"" << l.text << "\"";
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t k = i + 1; k < labels.size(); ++k) {
            const Label &a = labels[i], &b = labels[k];
            const bool overlap =
                a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
            EXPECT_FALSE(overlap) << "\"" << a.text << "\" overlaps \"" << b.text << "\"";
        }
    for (const std::string& want : says) {
        bool found = false;
        for (const Label& l : labels) found = found || l.text == want;
        EXPECT_TRUE(found) << "no label reads \"" << want << "\"";
    }
}

void homePhone(const Picture& p) {
    expectLabelledButton(p, "play", {0.27f, 0.125f, 0.73f, 0.195f}, kGreenFace);
    expectLabelledButton(p, "shop", {0.03f, 0.305f, 0.21f, 0.355f}, kBlueFace);
    EXPECT_TRUE(skyBlue(p.at(0.5f, 0.995f))) << "sky above the HUD";
    EXPECT_GT(p.count(0.3f, 0.62f, 0.7f, 0.7f, white), 200) << "the level label";
}

void homeDesktop(const Picture& p) {
    expectLabelledButton(p, "play", {0.27f, 0.125f, 0.73f, 0.195f}, kGreenFace);
    expectLabelledButton(p, "settings", {0.79f, 0.305f, 0.97f, 0.355f}, kBlueFace);
}

void midRacePhone(const Picture& p) {
    EXPECT_GT(p.count(0.15f, 0.82f, 0.85f, 0.9f, dark), 300) << "the sum to solve";
    EXPECT_TRUE(skyBlue(p.at(0.5f, 0.995f))) << "sky";
    // The brain bar is marked by its brain and framed by a dark track where it is empty.
    EXPECT_GT(p.count(0.02f, 0.925f, 0.08f, 0.975f,
                      [](Px q) { return q.r > 200 && q.g < 170 && q.b > 150; }),
              30)
        << "the brain mark";
    EXPECT_GT(p.count(0.19f, 0.935f, 0.55f, 0.965f,
                      [](Px q) { return q.r < 90 && q.g < 100 && q.b < 140; }),
              100)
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
    EXPECT_EQ(p.count(0.27f, 0.125f, 0.73f, 0.195f, [](Px q) { return near(q, kGreenFace, 20); }),
              0)
        << "no Play button during the run";
}

// Early in the race the rival runs beside the player's runner, on the right, in view: its
// blue shirt shows in the lower right of the picture, below the horizon.
void rivalInView(const Picture& p) {
    EXPECT_GT(p.count(0.68f, 0.3f, 1.0f, 0.5f,
                      [](Px q) { return q.b > 170 && q.b > q.r + 80 && q.g + 40 < q.b; }),
              300)
        << "the rival's shirt";
}

// Confetti in the finish burst's colours flies around the runner as it crosses.
void finishBurst(const Picture& p) {
    const auto pink = [](Px q) { return q.r > 200 && q.g < 170 && q.b > 150; };
    const auto gold = [](Px q) { return q.r > 200 && q.g > 170 && q.b < 120; };
    EXPECT_GT(p.count(0.0f, 0.3f, 1.0f, 0.75f, pink), 150) << "pink confetti";
    EXPECT_GT(p.count(0.0f, 0.3f, 1.0f, 0.62f, gold), 150) << "gold confetti";
}

// At the result board no race bar is left across the top of the picture to cover its figures.
void boardInTheClear(const Picture& p) {
    const auto raceBar = [](Px q) {
        const bool blue = q.r < 90 && q.g > 130 && q.g < 185 && q.b > 230;
        const bool orange = q.r > 230 && q.g > 90 && q.g < 130 && q.b < 90;
        return blue || orange;
    };
    EXPECT_LT(p.count(0.1f, 0.7f, 0.95f, 0.85f, raceBar), 50) << "a race bar over the board";
}

void pastTheFinish(const Picture& p) {
    // Just past the finish line the camera rides under the banner: the track and the
    // gates ahead show, not a flat grey face across the lower screen.
    const auto flatGrey = [](Px q) {
        return q.r > 120 && q.r < 225 && std::abs(q.r - q.g) < 8 && std::abs(q.g - q.b) < 8;
    };
    EXPECT_LT(p.count(0.05f, 0.32f, 0.95f, 0.5f, flatGrey), p.area(0.05f, 0.32f, 0.95f, 0.5f) / 10)
        << "a slab between the camera and the runner";
}

void winDialog(const Picture& p) {
    EXPECT_TRUE(near(p.at(0.1f, 0.8f), kCard, 12)) << "the dialog's card";
    // Its buttons sit at the bottom of the dialog: blue faces with white words.
    expectLabelledButton(p, "collect", {0.3f, 0.25f, 0.7f, 0.3f}, kBlueFace);
    expectLabelledButton(p, "video", {0.3f, 0.17f, 0.7f, 0.22f}, kBlueFace);
    EXPECT_GT(p.count(0.1f, 0.75f, 0.9f, 0.84f, [](Px q) { return q.r > 200 && q.g > 180; }), 100)
        << "the title and the reward";
    // The meter's bands lie along the needle's arc: an "x3" on either side at one height.
    const auto pale = [](Px q) { return q.r > 130 && q.g > 130 && q.b > 130; };
    EXPECT_GT(p.count(0.14f, 0.42f, 0.32f, 0.48f, pale), 15) << "the left x3 band";
    EXPECT_GT(p.count(0.68f, 0.42f, 0.86f, 0.48f, pale), 15) << "the right x3 band";
    // One band is lit, and on the side the needle leans to.
    const Rect bands[] = {{0.19f, 0.38f, 0.27f, 0.405f}, {0.235f, 0.42f, 0.315f, 0.445f},
                          {0.33f, 0.455f, 0.41f, 0.48f}, {0.46f, 0.47f, 0.54f, 0.495f},
                          {0.59f, 0.455f, 0.67f, 0.48f}, {0.685f, 0.42f, 0.765f, 0.445f},
                          {0.73f, 0.38f, 0.81f, 0.405f}};
    const auto gold = [](Px q) { return q.r > 200 && q.g > 170 && q.b < 90; };
    int lit = 0, litAt = -1;
    for (int i = 0; i < 7; ++i)
        if (p.count(bands[i].x0, bands[i].y0, bands[i].x1, bands[i].y1, gold) > 10)
            ++lit, litAt = i;
    EXPECT_EQ(lit, 1) << "lit bands on the meter";
    const int needleLeft = p.count(0.3f, 0.36f, 0.49f, 0.46f, white);
    const int needleRight = p.count(0.51f, 0.36f, 0.7f, 0.46f, white);
    if (needleLeft > needleRight * 2)
        EXPECT_LT(litAt, 3) << "the needle leans left: a left band is lit";
    else if (needleRight > needleLeft * 2)
        EXPECT_GT(litAt, 3) << "the needle leans right: a right band is lit";
    else
        EXPECT_EQ(litAt, 3) << "the needle stands up: the middle band is lit";
}

void shopPhone(const Picture& p) {
    EXPECT_TRUE(near(p.at(0.01f, 0.01f), kBackdrop, 8)) << "the shop covers the home screen";
    EXPECT_EQ(p.count(0.27f, 0.125f, 0.73f, 0.195f, [](Px q) { return near(q, kGreenFace, 12); }),
              0)
        << "no home Play button behind the shop";
    EXPECT_GT(p.count(0.1f, 0.34f, 0.9f, 0.52f, [](Px q) { return q.r > 200 && q.g < 140; }), 100)
        << "the owned item's picture in the grid";
    EXPECT_GT(p.count(0.2f, 0.56f, 0.8f, 0.76f, [](Px q) { return q.r > 200 && q.g < 140; }), 1000)
        << "the large picture of the browsed item";
}

void shopDesktop(const Picture& p) {
    EXPECT_TRUE(near(p.at(0.01f, 0.01f), kBackdrop, 8)) << "the shop covers the home screen";
    EXPECT_GT(p.count(0.1f, 0.34f, 0.9f, 0.52f, [](Px q) { return q.r > 200 && q.g < 140; }), 30)
        << "the owned item's picture in the grid";
}

void settingsPhone(const Picture& p) {
    EXPECT_TRUE(near(p.at(0.12f, 0.5f), kCard, 12)) << "the dialog's card";
    // Three rows, each a word and a switch showing "on" (a fresh store has every switch on).
    EXPECT_GT(p.count(0.55f, 0.6f, 0.85f, 0.75f, [](Px q) { return near(q, kSwitchOn, 20); }), 1500)
        << "switches on";
    EXPECT_GT(p.count(0.2f, 0.6f, 0.55f, 0.75f, white), 800) << "row words and icons";
}

// The menus, without a race: home, the swipe tutorial, the shop's three tabs, a skin the
// balance cannot pay for, and settings.
const std::string kMenuClicks =
    "--click Canvas/Home_Screen/Swipe_Info_Button@1.7 --click "
    "Canvas/Swipe_Info_Dialog/Swipe_Info_Close_Button@1.9 "
    "--click Canvas/Home_Screen/Shop_Button@2.0 --click Shop/Shop_Panel/BT_Bats@2.3 --click "
    "Shop/Shop_Panel/BT_Balls@2.6 "
    "--click Shop/Shop_Panel/BT_Skins@2.75 --click "
    "Shop/Shop_Panel/Model_Main_Obj/Skin_Preview/C_NextBT@2.8 "
    "--click Shop/Shop_Panel/Model_Main_Obj/Skin_Preview/C_NextBT@2.85 --click "
    "Shop/Shop_Panel/Buy_BTN@2.9 "
    "--click Shop/Shop_Panel/Not_Enough_Can/BT_Close@3.1 --click Shop/Shop_Panel/BT_Close_Shop@3.2 "
    "--click Canvas/Home_Screen/Setting_Panel/Setting_Button@3.4";

void failDialog(const Picture& p) {
    EXPECT_TRUE(near(p.at(0.1f, 0.5f), kCard, 12)) << "the dialog's card";
    expectLabelledButton(p, "restart", {0.3f, 0.36f, 0.7f, 0.4f}, kBlueFace);
}

// Play pressed, a pause on the way, and nothing more: the rival finishes first and the fail
// dialog opens.
const std::string kPlayOnly =
    "--click Canvas/Home_Screen/Play_Button@1.5 --click Canvas/Gameplay_Overlay/Pause_Button@3.0 "
    "--click Canvas/Pause_Dialog/Resume_Button@3.4";
const std::vector<std::string> kPauseSays = {"LEVEL 1 PAUSED", "THE RACE WAITS FOR YOU", "RESUME"};
const std::vector<std::string> kFailSays = {"LEVEL 1 LOST", "THE RIVAL FINISHED FIRST",
                                            "RESTARTS IN", "RESTART", "SKIP LEVEL"};

const PlayRun kRuns[] = {
    {"menus-phone",
     720,
     1280,
     kMenuClicks,
     {{"home-phone", 100, homePhone, {"L 1", "PLAY", "500"}},
      {"swipe-info-phone",
       110,
       nullptr,
       {"HOW TO PLAY", "SWIPE TO CHANGE LANE", "AIM AT A TARGET"}},
      {"shop-skins-phone", 135, shopPhone, {"500", "BROWSE THE SKINS WITH THE ARROWS"}},
      {"shop-bats-phone", 155, shopPhone, {"500", "BUY", "250"}},
      {"shop-balls-phone", 162, shopPhone, {"500", "BUY"}},
      {"not-enough-phone", 182, nullptr, {"NOT ENOUGH DIAMONDS", "CLOSE", "600", "500"}},
      {"settings-phone", 215, settingsPhone, {"MUSIC VOLUME", "SOUND VOLUME"}}}},
    {"menus-desktop",
     1280,
     720,
     kMenuClicks,
     {{"home-desktop", 100, homeDesktop, {"L 1", "PLAY", "500"}},
      {"swipe-info-desktop", 110, nullptr, {"HOW TO PLAY"}},
      {"shop-skins-desktop", 135, shopDesktop, {"500"}},
      {"shop-bats-desktop", 155, shopDesktop, {"500", "BUY"}},
      {"shop-balls-desktop", 162, shopDesktop, {"500"}},
      {"not-enough-desktop", 182, nullptr, {"NOT ENOUGH DIAMONDS", "CLOSE", "600", "500"}},
      {"settings-desktop", 215, nullptr, {"MUSIC VOLUME", "SOUND VOLUME"}}}},
    {"race-phone",
     720,
     1280,
     "--autopilot skilled",
     {{"rival-phone", 300, rivalInView, {"YOU", "RIVAL"}},
      {"mid-race-phone", 720, midRacePhone, {"YOU", "RIVAL", "500"}},
      {"finish-phone", 1460, finishBurst, {"FINISH!"}},
      {"past-finish-phone", 1500, pastTheFinish},
      {"board-phone", 1800, boardInTheClear},
      {"win-phone", 2040, winDialog, {"LEVEL 1 COMPLETE", "REWARD", "COLLECT"}}}},
    {"race-desktop",
     1280,
     720,
     "--autopilot skilled",
     {{"mid-race-desktop", 720, nullptr, {"YOU", "RIVAL", "500"}},
      {"finish-desktop", 1460, nullptr, {"FINISH!"}},
      {"board-desktop", 1800, nullptr},
      {"win-desktop", 2040, nullptr, {"LEVEL 1 COMPLETE", "REWARD", "COLLECT"}}}},
    {"lost-phone",
     720,
     1280,
     kPlayOnly,
     {{"pause-phone", 196, nullptr, kPauseSays}, {"fail-phone", 2250, failDialog, kFailSays}}},
    {"lost-desktop",
     1280,
     720,
     kPlayOnly,
     {{"pause-desktop", 196, nullptr, kPauseSays}, {"fail-desktop", 2250, nullptr, kFailSays}}},
};

class RenderCheckTest : public ::testing::TestWithParam<PlayRun> {};

TEST_P(RenderCheckTest, PicturesShowWhatAPlayerShouldSee) {
    const PlayRun& run = GetParam();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions o;
    o.hidden = true;
    o.width = o.height = 8;
    std::string error;
    if (!DesktopWindow::open(o, error)) GTEST_SKIP() << "no GL context can be made here: " << error;

    const fs::path folder = BRAINLANE_RENDER_CHECK_DIR;
    fs::create_directories(folder);
    const fs::path data = folder / (std::string(run.name) + "-data");
    fs::remove_all(data);
    long frames = 0;
    std::string moments;
    for (const Moment& m : run.moments) {
        const fs::path png = folder / (std::string(m.name) + ".png"),
                       labels = folder / (std::string(m.name) + ".json");
        fs::remove(png);
        fs::remove(labels);
        moments += " --screenshot-at '" + std::to_string(m.frame) + ":" + png.string() +
                   "' --ui-dump-at '" + std::to_string(m.frame) + ":" + labels.string() + "'";
        frames = std::max(frames, m.frame);
    }
    // The child's GL driver is unloaded before exit, which hides its one-time allocations
    // from the suppressions by name; the child still stops at any memory error.
    const fs::path said = folder / (std::string(run.name) + ".out");
    const std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 SDL_AUDIODRIVER=dummy '" BRAINLANE_EXE
        "' play --fixed-step --fps 0 --data-dir '" +
        data.string() + "' --width " + std::to_string(run.width) + " --height " +
        std::to_string(run.height) + " --frames " + std::to_string(frames) + " " + run.extra +
        moments + " > '" + said.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream log(said);
    std::stringstream text;
    text << log.rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text.str();
    EXPECT_EQ(text.str(), "") << "a normal run prints nothing";
    fs::remove_all(data);

    for (const Moment& m : run.moments) {
        SCOPED_TRACE(m.name);
        Picture p;
        ASSERT_TRUE(p.load(folder / (std::string(m.name) + ".png"))) << m.name;
        EXPECT_GT(p.distinctColours(), 40u) << "not blank";
        if (m.check) m.check(p);
        std::ifstream dumpFile(folder / (std::string(m.name) + ".json"));
        const nlohmann::json dump = nlohmann::json::parse(dumpFile, nullptr, false);
        ASSERT_TRUE(dump.is_object() && dump["labels"].is_array()) << m.name;
        std::vector<Label> shown;
        for (const auto& l : dump["labels"])
            shown.push_back({l["text"].get<std::string>(), l["rect"][0], l["rect"][1], l["rect"][2],
                             l["rect"][3]});
        expectReadableLabels(shown, run.width, run.height, m.says);
    }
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
        const std::string exe =
            "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 SDL_AUDIODRIVER=dummy '" BRAINLANE_EXE
            "'";
        const std::string store = " --data-dir '" + data.string() + "'";
        std::string cmd;
        for (const std::string& kv :
             {"GAME_LEVEL " + n, "DISPLAY_LVL_NUMBER " + n, std::string("GAME_LEVEL_Direct1 100")})
            cmd += exe + " prefs" + store + " set " + kv + " > /dev/null && ";
        cmd += exe + " play --fixed-step --fps 0" + store + " --width " + std::to_string(kW) +
               " --height " + std::to_string(kH) + " --frames 90 --screenshot '" + png.string() +
               "' > '" + (folder / ("level-" + n + ".out")).string() + "' 2>&1";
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
                for (int k = 0; k < 3; ++k)
                    d = std::max(d, std::abs(shots[a][i * 3 + k] - shots[b][i * 3 + k]));
                differing += d > 40 ? 1 : 0;
            }
            const double share = static_cast<double>(differing) / (kW * kH);
            EXPECT_GT(share, 0.15)
                << "levels " << a + 1 << " and " << b + 1 << " look alike: " << share;
            std::printf("levels %d and %d: %.0f%% of the picture differs\n", a + 1, b + 1,
                        share * 100);
        }
}

INSTANTIATE_TEST_SUITE_P(Shipped, RenderCheckTest, ::testing::ValuesIn(kRuns),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
}  // namespace bl::test
