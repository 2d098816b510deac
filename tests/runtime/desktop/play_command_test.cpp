// `brainlane play` on the game's own assets with no display: the command line through to a
// screenshot and the label dump of the last frame, a terminal left quiet, and the run itself
// in this process.
#include "app/play_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runtime/ui/ui_dump.h"
#include "tests/runtime/desktop/gl_fixture.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

// The two numbers mean something only when ok is true. Any failure to read leaves ok false and
// both at 0.
struct PngSize {
    bool ok = false;
    std::uint32_t width = 0, height = 0;
};

// Checks just the first 24 bytes, which hold the signature (0 to 7), the first chunk's length and
// type (8 to 15), then width and height (16 to 23). The picture data is not decoded, so a damaged
// body would go unnoticed here.
PngSize readPngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    PngSize s;
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A missing file or one shorter than 24 bytes leaves the stream failed, so the zero-filled
    // header is never taken for a real one.
    if (!in || !std::equal(sig, sig + 8, h) ||
        std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
        return s;
    // PNG stores its numbers with the high byte first: 0, 0, 0, 90 reads as 90. The casts come
    // before the shifts so that a high byte of 128 or more does not overflow a signed int.
    auto be = [&](int i) {
        return (std::uint32_t(h[i]) << 24) | (std::uint32_t(h[i + 1]) << 16) |
               (std::uint32_t(h[i + 2]) << 8) | h[i + 3];
    };
    s.ok = true;
    s.width = be(16);
    s.height = be(20);
    return s;
}

// A file that cannot be opened reads as an empty string, with no error raised.
std::string slurp(const fs::path& f) {
    std::ifstream in(f);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class PlayCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        // The directory is emptied first, since an id can come round again.
        dir = fs::temp_directory_path() / ("bl_play_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The video driver is set only if the caller chose none, while the sound driver is
        // replaced whatever it was. Commands started by a test inherit both unless they override
        // them.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WindowOptions o;
        o.hidden = true;
        o.width = o.height = 8;
        std::string error;
        // Only a probe: the window is a temporary and is closed again before the test body runs.
        if (!DesktopWindow::open(o, error))
            GTEST_SKIP() << "no GL context can be made here: " << error;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(PlayCommandTest, CommandRunsThirtyFramesQuietlyAndWritesTheLastOneAsPngAndLabels) {
    const fs::path shot = dir / "last.png";
    const fs::path labels = dir / "labels.json";
    const fs::path early = dir / "early.json";
    // The child's GL driver is unloaded before exit, which hides its one-time allocations from
    // the suppressions by name; the child still stops at any memory error.
    const std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 '" BRAINLANE_EXE "' play --data-dir '" +
        (dir / "data").string() + "' --width 90 --height 160 --frames 30 --screenshot '" +
        shot.string() + "' --ui-dump '" + labels.string() + "' --ui-dump-at '2:" + early.string() +
        "' > '" + (dir / "out").string() + "' 2> '" + (dir / "err").string() + "'";
    // The result is a wait status, not an exit code, so WIFEXITED has to hold before WEXITSTATUS
    // means anything.
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << slurp(dir / "err");
    ASSERT_EQ(WEXITSTATUS(status), 0) << slurp(dir / "err");
    // A normal run with a display and a sound device says nothing at all.
    EXPECT_EQ(slurp(dir / "out"), "");
    EXPECT_EQ(slurp(dir / "err"), "");
    const PngSize png = readPngSize(shot);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 90u);
    EXPECT_EQ(png.height, 160u);
    // Half a second in, the loading screen is up; its labels sit inside the window.
    for (const fs::path& f : {labels, early}) {
        // With exceptions turned off, malformed text parses to a discarded value. That is not an
        // object, so the check below fails and prints the file's text.
        const nlohmann::json dump = nlohmann::json::parse(slurp(f), nullptr, false);
        ASSERT_TRUE(dump.is_object() && dump["labels"].is_array()) << f << ": " << slurp(f);
        EXPECT_EQ(dump["window"], nlohmann::json::array({90, 160})) << f;
        for (const auto& l : dump["labels"]) {
            ASSERT_TRUE(l["text"].is_string() && l["rect"].size() == 4) << l;
            // Rectangles are left, top, width and height. With x = 60 a label may be at most 30
            // wide in this 90-pixel window.
            const int x = l["rect"][0], y = l["rect"][1], w = l["rect"][2], h = l["rect"][3];
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= 90 && y + h <= 160) << l;
        }
    }
    // A finished dump must leave nothing behind under the temporary name.
    EXPECT_FALSE(fs::exists(dir / "labels.json.partial"));
}

TEST_F(PlayCommandTest, WithoutADisplayOrOpenGl33ItSaysSoAndPlaysTheHeadlessDemo) {
    struct Case {
        const char* what;
        const char* env;  // put in front of the command
        const char* says;
    };
    // The first case has to unset SDL_VIDEODRIVER as well as the display variables, because the
    // child would otherwise inherit the offscreen driver from SetUp and find a display after all.
    const Case cases[] = {
        {"no display", "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY",
         "no display to open a window on"},
        {"no OpenGL 3.3", "env SDL_VIDEODRIVER=offscreen MESA_GL_VERSION_OVERRIDE=3.0",
         "OpenGL 3.3"},
    };
    // One line of ours per missing device, and nothing from the libraries or the demo.
    for (const Case& c : cases) {
        // ASAN_OPTIONS follows the case's text because env accepts further assignments up to the
        // program's name.
        const std::string cmd = std::string(c.env) +
                                " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 '" BRAINLANE_EXE
                                "' play --data-dir '" +
                                (dir / "demo").string() + "' --frames 5 > '" +
                                (dir / "out").string() + "' 2> '" + (dir / "err").string() + "'";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.what << ": " << slurp(dir / "err");
        const std::string err = slurp(dir / "err");
        EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find("running the headless demo of one level instead"), std::string::npos)
            << c.what;
        // Exactly one newline means the reason and the note about the demo share a single line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        EXPECT_EQ(slurp(dir / "out"), "") << c.what;
    }
}

TEST_F(PlayCommandTest, WithoutASoundDeviceItSaysSoOnceAndPlaysSilently) {
    // ALSA finds no card here (nor on CI); its own complaints stay off the terminal.
    const std::string cmd =
        "env SDL_AUDIODRIVER=alsa ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 '" BRAINLANE_EXE
        "' play --data-dir '" +
        (dir / "data").string() + "' --width 60 --height 100 --frames 3 > '" +
        (dir / "out").string() + "' 2> '" + (dir / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir / "err");
    const std::string err = slurp(dir / "err");
    // Silence after a successful exit means sound did open, so there is no message to check on
    // such a machine.
    if (err.empty()) GTEST_SKIP() << "this machine has a sound device";
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the message.
    EXPECT_EQ(err.rfind("brainlane play: audio: no sound device", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(slurp(dir / "out"), "");
}

TEST_F(PlayCommandTest, RunInProcessLeavesTheHeadlessScreenAndRefusesBadInput) {
    PlayOptions o;
    o.assetDir = BRAINLANE_ASSET_DIR;
    o.dataDir = (dir / "data").string();
    o.width = 60;
    o.height = 100;
    o.frames = 3;
    o.hidden = true;
    o.screenshot = (dir / "shot.png").string();
    o.verbose = true;
    // Screen's size is shared by the whole process. It is noted before the run because runPlay has
    // to put it back for whatever uses it next.
    const int w = Screen::width(), h = Screen::height();
    std::ostringstream out, err;
    ASSERT_EQ(runPlay(o, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("scene Loading"), std::string::npos) << out.str();
    EXPECT_EQ(readPngSize(dir / "shot.png").width, 60u);
    EXPECT_EQ(Screen::width(), w);
    EXPECT_EQ(Screen::height(), h);

    struct Bad {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*spoil)(PlayOptions&);
        const char* says;
    };
    const Bad bads[] = {
        {"no frames", [](PlayOptions& p) { p.frames = -1; }, "--frames"},
        {"zero width", [](PlayOptions& p) { p.width = 0; }, "--width"},
        {"empty screenshot", [](PlayOptions& p) { p.screenshot = ""; }, "--screenshot"},
        {"unwritable screenshot", [](PlayOptions& p) { p.screenshot = "/nonexistent-dir/x.png"; },
         "x.png"},
        {"no assets", [](PlayOptions& p) { p.assetDir = "/nonexistent-assets"; },
         "nonexistent-assets"},
        {"empty label dump", [](PlayOptions& p) { p.uiDump = ""; }, "--ui-dump"},
        {"unwritable label dump",
         [](PlayOptions& p) {
             // Frame 2 falls within the three frames of the run, so this dump would come due.
             p.uiDumpsAt = {{2, "/nonexistent-dir/l.json"}};
         },
         "l.json"},
    };
    // Each case starts from a copy of the options that just succeeded, so the one spoiled field is
    // what causes the refusal.
    for (const Bad& b : bads) {
        PlayOptions p = o;
        b.spoil(p);
        std::ostringstream o2, e2;
        EXPECT_EQ(runPlay(p, o2, e2), 1) << b.what;
        const std::string line = e2.str();
        EXPECT_NE(line.find(b.says), std::string::npos) << b.what << ": " << line;
        EXPECT_EQ(line.find("brainlane play: "), 0u) << b.what << ": " << line;
    }
}

TEST(UiDumpTest, RectanglesAreWindowPixelsFromTheTopLeftAndAnyBytesAreWritten) {
    // A 100-pixel-high window: a label drawn 10..30 up from the bottom sits 70..90 down from the
    // top.
    const std::vector<DrawnLabel> labels = {{"PLAY", {5.4f, 10.0f, 40.2f, 20.0f}},
                                            {"bad \xff byte", {0, 80, 10, 20}}};
    // Parsing may throw here, and it rejects invalid UTF-8, so the raw 0xff byte must not reach
    // the output unchanged.
    const nlohmann::json dump = nlohmann::json::parse(uiDumpJson(labels, 200, 100));
    EXPECT_EQ(dump["window"], nlohmann::json::array({200, 100}));
    ASSERT_EQ(dump["labels"].size(), 2u);
    EXPECT_EQ(dump["labels"][0]["text"], "PLAY");
    // The top is 100 - 10 - 20 = 70. The right edge lies at 5.4 + 40.2 = 45.6, and 5 + 41 = 46
    // covers it, where a width of 40 would stop short.
    EXPECT_EQ(dump["labels"][0]["rect"], nlohmann::json::array({5, 70, 41, 20}));
    EXPECT_EQ(dump["labels"][1]["rect"], nlohmann::json::array({0, 0, 10, 20}));
    // Only the readable part is compared, which leaves open what stands in for the bad byte.
    EXPECT_NE(dump["labels"][1]["text"].get<std::string>().find("byte"), std::string::npos);
}

TEST(PlayFrameFileTest, TakesFrameColonFileAndRefusesTheRest) {
    PlayOptions::FrameFile f;
    std::string error;
    ASSERT_TRUE(parseFrameFile("120:shots/a:b.png", f, error)) << error;
    EXPECT_EQ(f.frame, 120);
    // The first colon ends the frame number, and later ones belong to the file name.
    EXPECT_EQ(f.file, "shots/a:b.png");
    // Refused are missing parts, frames below 1, numbers with other characters after the digits,
    // and one too large for 64 bits.
    for (const char* bad : {"", "12", ":x.png", "0:x.png", "-3:x.png", "4:", "1e3:x.png",
                            "7x:x.png", "99999999999999999999:x.png"}) {
        EXPECT_FALSE(parseFrameFile(bad, f, error)) << bad;
        EXPECT_NE(error.find("FRAME:FILE"), std::string::npos) << bad << ": " << error;
    }
}

}  // namespace
}  // namespace bl::test
