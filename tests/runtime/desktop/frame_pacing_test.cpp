// Frame pacing and presenting: how long frames last in wall and game time, that a presented
// frame's work is not left queued in the driver, and that the Loading screen's bar, which needs
// 1.1 s of game time, is done within the frames that time takes at the default cap.
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/play_command.h"
#include "runtime/core/frame_clock.h"
#include "tests/runtime/desktop/gl_fixture.h"

namespace bl::test {
namespace {

TEST(FrameClockTest, FramesLastWhatTheirPacingSays) {
    struct Case {
        const char* what;
        FramePacing pacing;
        double starts[3];    // wall seconds at which three frames begin
        double advances[3];  // the game time each advances
        double waitAfter;    // the wait before a fourth frame, asked at the third's start
    };
    constexpr double f = FrameClock::kFixedStepSeconds;
    const Case cases[] = {
        {"fixed step ignores the wall clock", {true, 0, false}, {5.0, 5.5, 5.501}, {f, f, f}, 0.0},
        {"wall time, a stall capped at 0.1 s",
         {false, 0, false},
         {1.0, 1.02, 3.0},
         {f, 0.02, 0.1},
         0.0},
        {"a cap of 50 waits out the period",
         {false, 50, false},
         {0.0, 0.02, 0.04},
         {f, 0.02, 0.02},
         0.02},
        {"a late frame restarts the schedule",
         {false, 50, false},
         {0.0, 0.02, 0.5},
         {f, 0.02, 0.1},
         0.02},
        {"vsync paces itself", {false, 60, true}, {0.0, 0.001, 0.002}, {f, 0.001, 0.001}, 0.0},
    };
    for (const Case& c : cases) {
        FrameClock clock(c.pacing);
        EXPECT_EQ(clock.waitBefore(c.starts[0]), 0.0) << c.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(clock.beginFrame(c.starts[i]), c.advances[i], 1e-9) << c.what << " " << i;
        EXPECT_NEAR(clock.waitBefore(c.starts[2]), c.waitAfter, 1e-9) << c.what;
    }
}

class PresentTest : public GlWindowTest {};

TEST_F(PresentTest, PresentingAFrameFinishesTheOneBeforeIt) {
    // Frames whose commands stay queued keep all their buffers: memory grew by about 130 kB a
    // frame on the software renderer while its offscreen swap handed nothing over.
    // Drawn without reading the pixels back, which would finish the work by itself.
    addCamera();
    view->drawNow();
    GLsync first = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    window->present();
    view->drawNow();
    window->present();
    const GLenum state = glClientWaitSync(first, 0, 0);
    EXPECT_TRUE(state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED)
        << std::hex << state;
    glDeleteSync(first);
}

TEST_F(PresentTest, LoadingEndsWithinTheFramesItsBarNeeds) {
    struct Case {
        const char* what;
        bool fixedStep;
        int fps;
        long frames;
    };
    // 1.1 s of bar is 66 frames of 1/60 s; the runs allow a few frames more.
    const Case cases[] = {{"default cap", false, 60, 90}, {"fixed step, no cap", true, 0, 75}};
    for (const Case& c : cases) {
        PlayOptions o;
        o.assetDir = BRAINLANE_ASSET_DIR;
        o.dataDir =
            (std::filesystem::temp_directory_path() / ("bl_pace_" + std::to_string(::getpid())))
                .string();
        o.width = 60;
        o.height = 100;
        o.hidden = true;
        o.fixedStep = c.fixedStep;
        o.fps = c.fps;
        o.frames = c.frames;
        o.verbose = true;
        std::ostringstream out, err;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(runPlay(o, out, err), 0) << c.what << ": " << err.str();
        EXPECT_NE(out.str().find("in scene PlayArea"), std::string::npos)
            << c.what << ": " << out.str();
        std::filesystem::remove_all(*o.dataDir);
    }
}

}  // namespace
}  // namespace bl::test
