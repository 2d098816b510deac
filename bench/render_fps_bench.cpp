// Frames per second of the window's in-run view, and the window's memory over a long run.
//
//   bench_render_fps [WIDTH HEIGHT FRAMES [SLOT [SHOT.png]]]   (default 1280 720 600, slot 1)
//     The shipped level at that level slot (1 to 10, each with its own scenery) in a hidden window,
//     played by the skilled autopilot at 1/60 s frames until the race is well under way, then
//     FRAMES frames timed two ways: the picture alone (drawn and presented again over that moment),
//     then whole frames from there (the game's step, the picture and presenting it). Run it on the
//     software renderer with SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=4 to compare with other
//     engines there. SHOT.png keeps the picture of the timed moment, to see that a faster
//     frame still shows the same thing.
//
//   bench_render_fps --memory [SHORT LONG]   (default 3000 20000)
//     Peak resident memory of `brainlane play --fixed-step --fps 0 --autopilot skilled` after
//     SHORT and after LONG frames, each in its own process, and the difference.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/level_run.h"
#include "app/run_services.h"
#include "pilot/autopilot.h"
#include "platform/camera.h"
#include "platform/core/scene.h"
#include "runtime/audio/null/null_audio.h"
#include "runtime/core/world.h"
#include "runtime/desktop/desktop_view.h"
#include "runtime/desktop/desktop_window.h"
#include "runtime/input/physics_picker.h"
#include "runtime/input/scripted/headless_input.h"
#include "runtime/physics/physics_world.h"
#include "runtime/render/gl/screenshot.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 600;  // Loading, the home screen, then about 8 s of the race

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Seconds of CPU this process has used on all its threads (the renderer's included): on a
// shared machine it moves far less with the load than the frame rate does.
double cpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Peak resident kilobytes of one `brainlane play` run of `frames` frames; -1 when it failed.
long peakKilobytes(long frames, const std::string& dataDir) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string n = std::to_string(frames);
        std::filesystem::remove_all(dataDir);
        if (!std::freopen("/dev/null", "w", stdout)) std::_Exit(127);
        ::execl(BRAINLANE_EXE, BRAINLANE_EXE, "play", "--fixed-step", "--fps", "0", "--autopilot",
                "skilled", "--frames", n.c_str(), "--data-dir", dataDir.c_str(),
                static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

int memory(long shortRun, long longRun) {
    char folder[] = "/tmp/brainlane-bench-render-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::fprintf(stderr, "bench_render_fps: cannot make a data folder under /tmp\n");
        return 1;
    }
    const std::string data = std::string(folder) + "/data";
    const long a = peakKilobytes(shortRun, data), b = peakKilobytes(longRun, data);
    std::filesystem::remove_all(folder);
    if (a < 0 || b < 0) {
        std::fprintf(stderr, "bench_render_fps: %s play did not finish\n", BRAINLANE_EXE);
        return 1;
    }
    std::printf(
        "play --fixed-step --autopilot skilled: peak resident %.1f MB after %ld frames, %.1f MB "
        "after %ld "
        "frames, difference %+.1f MB\n",
        a / 1024.0, shortRun, b / 1024.0, longRun, (b - a) / 1024.0);
    return 0;
}

int fps(int width, int height, int frames, int slot, const char* shot) {
    char folder[] = "/tmp/brainlane-bench-render-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::fprintf(stderr, "bench_render_fps: cannot make a data folder under /tmp\n");
        return 1;
    }
    int status = 0;
    {
        std::string error;
        bl::WindowOptions wo;
        wo.width = width;
        wo.height = height;
        wo.hidden = true;
        auto window = bl::DesktopWindow::open(wo, error);
        std::unique_ptr<bl::DesktopView> view =
            window ? bl::DesktopView::create(error, BRAINLANE_ASSET_DIR) : nullptr;
        std::optional<bl::RunData> run =
            view ? bl::openRunData(std::string(folder), BRAINLANE_ASSET_DIR, error) : std::nullopt;
        if (!run) {
            std::fprintf(stderr, "bench_render_fps: %s\n", error.c_str());
            std::filesystem::remove_all(folder);
            return 1;
        }
        if (slot > 1) bl::startAtSlot(*run->store, slot);
        bl::Screen::setSize(window->drawableWidth(), window->drawableHeight());
        bl::NullAudio audio;
        bl::StandInServices services(audio, run->dataDir, *run->store);
        bl::World world;
        world.setSceneSource(run->assets.get());
        run->assets->install();
        bl::PhysicsWorld physics(world);
        bl::PhysicsPicker picker(physics);
        bl::HeadlessInput input(world, &picker);
        world.addSystem(view.get());
        bl::Autopilot pilot({bl::AutopilotKind::Skilled, 1});
        world.onSceneLoaded = [&](const std::string&) { pilot.sceneChanged(); };
        std::vector<bl::PlayerAction> actions;
        auto frame = [&] {
            world.step(kFrame);
            window->present();
            actions.clear();
            pilot.decide(world, actions);
            for (const bl::PlayerAction& a : actions)
                bl::performAction(world, input.script, a, error);
        };
        if (!world.loadSceneNow(run->assets->sceneName(0), error)) {
            std::fprintf(stderr, "bench_render_fps: %s\n", error.c_str());
            status = 1;
        } else {
            for (int i = 0; i < kWarmUpFrames; ++i) frame();
            if (shot) {
                view->drawNow();
                if (!bl::writeScreenshot(shot, window->drawableWidth(), window->drawableHeight(),
                                         error)) {
                    std::fprintf(stderr, "bench_render_fps: %s\n", error.c_str());
                    status = 1;
                }
                window->present();
            }
            const double c0 = cpuSeconds();
            const auto t0 = Clock::now();
            for (int i = 0; i < frames; ++i) {
                view->drawNow();
                window->present();
            }
            const auto t1 = Clock::now();
            const double c1 = cpuSeconds();
            for (int i = 0; i < frames; ++i) frame();
            const auto t2 = Clock::now();
            const char* threads = std::getenv("LP_NUM_THREADS");
            std::printf(
                "in-run view %dx%d, slot %d, %zu objects, LP_NUM_THREADS=%s: %.1f frames/s whole "
                "frames, %.1f frames/s picture alone (%.2f ms CPU each, all threads), over %d "
                "frames\n",
                width, height, slot, world.objects().size(), threads ? threads : "unset",
                frames / seconds(t1, t2), frames / seconds(t0, t1), (c1 - c0) * 1000.0 / frames,
                frames);
        }
        world.removeSystem(view.get());
        for (const auto& o : world.objects()) bl::Destroy(*o);
        world.step(kFrame);
        run->assets->uninstall();
    }
    std::filesystem::remove_all(folder);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--memory") {
        const long a = argc > 2 ? std::atol(argv[2]) : 3000,
                   b = argc > 3 ? std::atol(argv[3]) : 20000;
        if (a <= 0 || b <= 0) {
            std::fprintf(
                stderr,
                "bench_render_fps: usage: bench_render_fps --memory [SHORT LONG] (frames)\n");
            return 2;
        }
        return memory(a, b);
    }
    const int w = argc > 2 ? std::atoi(argv[1]) : 1280, h = argc > 2 ? std::atoi(argv[2]) : 720;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 600;
    const int slot = argc > 4 ? std::atoi(argv[4]) : 1;
    const char* shot = argc > 5 ? argv[5] : nullptr;
    if (w <= 0 || h <= 0 || frames <= 0 || w > 16384 || h > 16384 || slot < 1 || slot > 10) {
        std::fprintf(stderr,
                     "bench_render_fps: usage: bench_render_fps [WIDTH HEIGHT FRAMES [SLOT 1-10 "
                     "[SHOT.png]]] | --memory [SHORT LONG]\n");
        return 2;
    }
    return fps(w, h, frames, slot, shot);
}
