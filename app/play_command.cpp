/*
 * Plays the game in a window: checks the options, opens the data, window, view and sound, then
 * loops until the frame limit, a closed window, a quit from the game or an error. A pass hands SDL
 * events to the input, steps the world, lets the autopilot and scripted clicks act on the result,
 * writes the pictures and label dumps due, then presents. Without a display or usable OpenGL it
 * hands over to the one-level demo. One status both steers the loop and becomes the return value,
 * and teardown keeps a fixed order: systems, world, log, screen size, store checkpoint.
 */
#include "app/play_command.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <streambuf>

#include "app/desktop_systems.h"
#include "app/label_watch.h"
#include "app/run_setup.h"
#include "app/save_notice.h"
#include "app/sim_levels.h"
#include "pilot/autopilot.h"
#include "platform/android.h"
#include "platform/app.h"
#include "platform/camera.h"
#include "platform/scoped_install.h"
#include "platform/ui.h"
#include "runtime/audio/sdl/sdl_mixer_audio.h"
#include "runtime/core/frame_clock.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/desktop/app_focus.h"
#include "runtime/desktop/desktop_view.h"
#include "runtime/desktop/desktop_window.h"
#include "runtime/desktop/stderr_hush.h"
#include "runtime/desktop/window_services.h"
#include "runtime/input/input_system.h"
#include "runtime/input/physics_picker.h"
#include "runtime/input/scripted/scripted_input.h"
#include "runtime/input/sdl/sdl_input.h"
#include "runtime/input/ui_pointer.h"
#include "runtime/physics/physics_world.h"
#include "runtime/render/gl/screenshot.h"
#include "runtime/services/app_pause.h"
#include "runtime/ui/ui_dump.h"

namespace bl {

namespace {

// A folder named for an output file that does not exist, as one line; empty when it does.
std::string missingFolder(const std::string& file, const char* what) {
    // A bare file name has an empty parent path and is accepted, since it lands in the current
    // folder. The error_code overload makes an unreadable path count as missing instead of
    // throwing.
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return {};
    return "brainlane play: " + file + ": the folder for the " + what + " does not exist";
}

// Everything a player cannot hear of goes nowhere.
class NullBuffer final : public std::streambuf {
  protected:
    // Returning the character reports it as taken, so a stream writing here stays in a good state.
    int overflow(int c) override { return c; }
};

// Seconds from an arbitrary start, so a single reading means nothing and the difference between
// two is what counts.
double wallSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

int runPlay(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    if (options.width <= 0 || options.height <= 0) {
        err << "brainlane play: --width and --height must be positive\n";
        return 1;
    }
    if (const std::string fault = pictureSizeFault(options.width, options.height, "window");
        !fault.empty()) {
        err << "brainlane play: --width " << options.width << " --height " << options.height << ": "
            << fault << '\n';
        return 1;
    }
    if (options.fps < 0) {
        err << "brainlane play: --fps must be 0 (no cap) or more\n";
        return 1;
    }
    if (options.frames < 0) {
        err << "brainlane play: --frames must be 0 (until closed) or more\n";
        return 1;
    }
    if (options.screenshot && options.screenshot->empty()) {
        err << "brainlane play: --screenshot needs a file name\n";
        return 1;
    }
    if (options.uiDump && options.uiDump->empty()) {
        err << "brainlane play: --ui-dump needs a file name\n";
        return 1;
    }
    {
        // Folders for both the final and the mid-run files are checked before a window opens, so a
        // mistyped path fails at once and not after a long run.
        std::vector<std::pair<std::string, const char*>> files;
        if (options.screenshot) files.emplace_back(*options.screenshot, "screenshot");
        if (options.uiDump) files.emplace_back(*options.uiDump, "label dump");
        for (const auto& s : options.screenshotsAt) files.emplace_back(s.file, "screenshot");
        for (const auto& d : options.uiDumpsAt) files.emplace_back(d.file, "label dump");
        for (const auto& [file, what] : files)
            if (const std::string fault = missingFolder(file, what); !fault.empty()) {
                err << fault << '\n';
                return 1;
            }
    }
    std::string error;
    // Opened after the option checks, so a bad command line is refused before the store is
    // involved.
    std::optional<RunData> run = openRunData(options.dataDir, options.assetDir, error);
    if (!run) {
        err << "brainlane play: " << error << '\n';
        return 1;
    }

    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.hidden = options.hidden;
    std::unique_ptr<DesktopWindow> window;
    {
        // The braces bound the hush to the opening of the window; messages to stderr after them
        // come through again.
        const StderrHush hush(!options.verbose);
        window = DesktopWindow::open(wo, error);
    }
    // SDL falls back to its offscreen driver when there is no display: a window nobody sees.
    // Unless that was asked for (SDL_VIDEODRIVER set, as tests and CI do), the player gets the
    // headless demo instead of an invisible game.
    const bool videoFailed = !window && error.rfind("window: SDL video did not start", 0) == 0;
    // An offscreen window counts as no display unless SDL_VIDEODRIVER is set or a hidden window
    // was requested. The failed-video case is recognised by the start of the error text, so that
    // wording must stay in step with DesktopWindow::open.
    const bool noDisplay = videoFailed || (window && window->offscreen() &&
                                           !std::getenv("SDL_VIDEODRIVER") && !options.hidden);
    // Without OpenGL 3.3 (or with shaders it refuses) there is no picture to show either.
    std::unique_ptr<DesktopView> view =
        window && !noDisplay
            ? DesktopView::create(error, options.assetDir, &run->assets->catalogue())
            : nullptr;
    // Here a display exists but the window or the view failed, and error holds the reason printed
    // below.
    const bool noPicture = !noDisplay && (!window || !view);
    if (noDisplay || noPicture) {
        // Released in reverse order of creation, before the demo starts.
        view.reset();
        window.reset();
        err << "brainlane play: "
            << (noDisplay ? std::string("no display to open a window on") : error)
            << "; running the headless demo of one level instead\n";
        SimLevelsOptions demo;
        demo.levels = 1;
        demo.autopilot = "skilled";
        demo.seed = options.seed;
        demo.dataDir = options.dataDir;
        demo.assetDir = options.assetDir;
        // The demo opens the store itself; this run lets go of it first, so the demo is its writer.
        run.reset();
        // The demo's ordinary output is dropped unless verbose is set, while its errors still
        // reach err.
        NullBuffer nowhere;
        std::ostream quiet(&nowhere);
        return runSimLevels(demo, options.verbose ? out : quiet, err);
    }

    // The screen size is shared static state that outlives this call, so the values from before
    // the run are kept and put back at the end.
    const int headlessWidth = Screen::width(), headlessHeight = Screen::height();
    // Optional so that it can be built inside the hushed block below and still live until the
    // function returns.
    std::optional<SdlMixerAudio> audio;
    {
        const StderrHush hush(!options.verbose);
        audio.emplace(options.assetDir);
    }
    if (!audio->deviceOpen())
        err << "brainlane play: " << audio->deviceError() << " (playing silently)\n";
    // Setup is given the assets, store and audio declared above it. Locals are destroyed in
    // reverse order, so those outlast it; keep the declarations in this order.
    RunSetup setup({.assets = *run->assets,
                    .audio = *audio,
                    .dataDir = run->dataDir,
                    .store = *run->store,
                    .seed = options.seed,
                    .assetDir = options.assetDir,
                    .headlessInput = false});
    StandInServices& services = setup.services;
    // Toasts, shares and addresses reach the window (the notice line, the clipboard, the browser).
    WindowApp windowApp(services.app, view->notice());
    WindowAndroid windowAndroid(services.android, view->notice());
    // Declared after the objects they point to, so both installs are undone before those objects
    // go.
    const ScopedInstall<Application> windowAppInstalled(&windowApp);
    const ScopedInstall<Android> windowAndroidInstalled(&windowAndroid);
    const SaveNotices saveNotices(*run->store, view->notice());
    const bool verbose = options.verbose;
    // The callback holds err by reference, so the log has to be restored before this function
    // returns.
    setup.sendLogTo([&err, verbose](std::string_view line) {
        if (verbose) err << "log: " << line << '\n';
    });

    // Any value but 0 ends the frame loop after the current pass and skips the final screenshot
    // and label dump.
    int status = 0;
    long frame = 0;
    std::string sceneAtEnd;
    {
        // This block ends the life of the systems and the autopilot before endWorld is called on
        // the world they work with.
        World& world = setup.world();
        DesktopSystems systems(world, setup.picker(), *view, options.autopilot.has_value());
        std::optional<Autopilot> pilot;
        if (options.autopilot) pilot.emplace(AutopilotSettings{*options.autopilot, options.seed});
        std::vector<PlayerAction> actions;
        // Done before the first scene starts, so that scene already loads with the window's size.
        fitScreen(*window, systems.input, *view);

        SceneHooks hooks;
        hooks.loaded = [&](const std::string& scene) {
            if (options.verbose) out << "scene " << scene << '\n';
            if (pilot) pilot->sceneChanged();
        };
        // A refused scene load is reported here and stops the run through status.
        hooks.refused = [&](const std::string& e) {
            err << "brainlane play: " << e << '\n';
            status = 1;
        };
        // A failed start does not return early: status keeps the loop from running, and the
        // teardown below still happens.
        if (!setup.start(std::move(hooks), error)) {
            err << "brainlane play: " << error << '\n';
            status = 1;
        }

        bool closed = false;
        // Kept apart from status so that a missed click lets the run go on and still makes it end
        // with 1.
        bool clickFailed = false;
        bool inBackground = false;
        FrameClock clock({options.fixedStep, options.fps, window->vsync()});
        ClickQueue clicks(options.clicks);
        for (; status == 0 && !closed && !services.app.quitRequested &&
               (options.frames == 0 || frame < options.frames);
             ++frame) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                // SDL can send several events for one move to the background. Comparing with the
                // last known state passes on changes alone, so the game does not get the same
                // pause twice in a row.
                if (const std::optional<bool> pause = applicationPauseFor(e);
                    pause && *pause != inBackground) {
                    inBackground = *pause;
                    sendApplicationPause(inBackground);
                }
                if (e.type == SDL_QUIT)
                    closed = true;
                else if (e.type == SDL_WINDOWEVENT &&
                         e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    fitScreen(*window, systems.input, *view);
                else
                    systems.input.handle(e);
            }
            // Leaves before the step and the increment, so the pass in which the window was closed
            // is not counted as a frame.
            if (closed) break;
            // The cast drops the fraction: a wait of 0.0167 s becomes a 16 ms delay, and one below
            // 1 ms becomes 0.
            if (const double wait = clock.waitBefore(wallSeconds()); wait > 0.0)
                SDL_Delay(static_cast<Uint32>(wait * 1000.0));
            // The time is read again because the delay above has moved it on.
            const double dt = clock.beginFrame(wallSeconds());
            world.step(static_cast<float>(dt));
            // The autopilot decides from the world as just stepped. An action that fails is
            // reported but does not change status.
            if (pilot) {
                actions.clear();
                pilot->decide(world, actions);
                for (const PlayerAction& a : actions)
                    if (!performAction(world, systems.scripted, a, error))
                        err << "brainlane play: autopilot: " << error << '\n';
            }
            // A loop, since several clicks can fall due in one frame.
            while (const SimClick* c = clicks.nextDue(world.unscaledTime(), dt))
                if (!clickButtonAt(world, c->path)) {
                    err << "brainlane play: at frame " << frame + 1
                        << " no active, interactable button at \"" << c->path << "\"\n";
                    clickFailed = true;
                }
            // Moments asked for along the way: the back buffer still holds this frame.
            for (const auto& s : options.screenshotsAt)
                if (s.frame == frame + 1 &&
                    !writeScreenshot(s.file, Screen::width(), Screen::height(), error)) {
                    err << "brainlane play: " << error << '\n';
                    status = 1;
                }
            // Frame starts at 0 while requested frames count from 1, so a request for frame 1
            // matches in the first pass. After a failed write the other files of this frame are
            // still tried, and the loop stops once the frame is presented.
            for (const auto& d : options.uiDumpsAt)
                if (d.frame == frame + 1 &&
                    !writeUiDump(d.file, view->drawnLabels(), Screen::width(), Screen::height(),
                                 error)) {
                    err << "brainlane play: " << error << '\n';
                    status = 1;
                }
            // Presenting comes after the captures because the back buffer's contents are undefined
            // once it has been swapped.
            window->present();
        }
        // Copied while the world is still running, for the end line printed after endWorld.
        sceneAtEnd = world.activeSceneName();
        if (clickFailed && status == 0) status = 1;
        if (status == 0 && options.screenshot) {
            // The last frame's picture, drawn again into the back buffer that is read.
            view->drawNow();
            if (!writeScreenshot(*options.screenshot, Screen::width(), Screen::height(), error)) {
                err << "brainlane play: " << error << '\n';
                status = 1;
            }
        }
        if (status == 0 && options.uiDump) {
            if (!writeUiDump(*options.uiDump, view->drawnLabels(), Screen::width(),
                             Screen::height(), error)) {
                err << "brainlane play: " << error << '\n';
                status = 1;
            }
        }
    }
    // The world's last calls still log to the terminal, and come before the end line.
    setup.endWorld();
    // The count covers completed passes: with a limit of 3 it reads 3, and closing the window
    // during the third pass's events gives 2.
    if (status == 0 && options.verbose)
        out << "end after " << frame << " frames in scene " << sceneAtEnd
            << (services.app.quitRequested ? " (the game quit)" : "") << '\n';
    // Follows endWorld so that the world's closing log lines still go through the callback above.
    setup.restoreLog();
    Screen::setSize(headlessWidth, headlessHeight);
    // Comes after endWorld, so settings written by the world's last calls are already in the
    // store.
    run->store->checkpoint();
    return status;
}

}  // namespace bl
