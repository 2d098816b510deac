/*
 * Runs the game without a window for a fixed number of equal frames and prints scene loads, label
 * changes and clicks with their game time. Each frame advances the world, reports labels, then
 * makes the clicks that have come due and looks at the labels again. The hooks and the label
 * reporter share the variable `now`, which is set before the world steps. Failures after the start
 * are collected in `status` while the run goes on.
 */
#include "app/sim_command.h"

#include <cmath>
#include <cstdio>

#include "app/label_watch.h"
#include "app/run_services.h"
#include "app/run_setup.h"
#include "platform/ui.h"
#include "runtime/audio/null/null_audio.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/input/physics_picker.h"
#include "runtime/input/scripted/headless_input.h"
#include "runtime/physics/physics_world.h"

namespace bl {

namespace {

// Padded to seven characters so that the columns line up: 2.5 becomes "  2.500".
std::string clock(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%7.3f", seconds);
    return buf;
}

}  // namespace

int runSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(options.seconds >= 0.0) || !std::isfinite(options.seconds)) {
        err << "brainlane sim: --seconds must be a finite number of seconds, 0 or more\n";
        return 1;
    }
    std::string error;
    std::optional<RunData> run = openRunData(options.dataDir, options.assetDir, error);
    if (!run) {
        err << "brainlane sim: " << error << '\n';
        return 1;
    }
    NullAudio audio;
    // The same systems as the window, so contacts and presses behave as a player's would.
    RunSetup setup({.assets = *run->assets,
                    .audio = audio,
                    .dataDir = run->dataDir,
                    .store = *run->store,
                    .seed = options.seed,
                    .assetDir = options.assetDir});
    World& world = setup.world();

    // Captured by reference below, so a scene loaded during start is printed at 0.000 and one
    // loaded in a step at that frame's end time.
    double now = 0.0;
    setup.sendLogTo([&](std::string_view line) { err << "log: " << line << '\n'; });
    int status = 0;
    SceneHooks hooks;
    hooks.loaded = [&](const std::string& scene) {
        out << clock(now) << " scene " << scene << '\n';
    };
    // A scene the run was asked to load and could not is a failed run, not a quiet one.
    hooks.refused = [&](const std::string& error) {
        err << "brainlane sim: " << error << '\n';
        status = 1;
    };
    if (!setup.start(std::move(hooks), error)) {
        err << "brainlane sim: " << error << '\n';
        return 1;
    }

    LabelWatch labels;
    auto report = [&](std::string_view path, std::string_view text) {
        out << clock(now) << " label " << path << " \"" << text << "\"\n";
    };
    // Reports the labels present before the first frame, at time 0.
    labels.look(report);
    ClickQueue clicks(options.clicks);
    // Rounded, not cut off: 10 s divided by 1/60 s could fall just under 600 and lose a frame.
    const long frames = std::lround(options.seconds / options.frameSeconds);
    long frame = 0;
    // A quit request is seen between frames, so the frame that made it still reports its labels
    // and makes its clicks.
    for (; frame < frames && !setup.services.app.quitRequested; ++frame) {
        // Computed from the frame number instead of summed, so rounding errors do not build up
        // over a long run.
        now = static_cast<double>(frame + 1) * options.frameSeconds;
        world.step(static_cast<float>(options.frameSeconds));
        labels.look(report);
        // A loop, as several clicks can fall due in one frame; labels are looked at after each
        // press so that changes print beneath the click that caused them.
        while (const SimClick* c = clicks.nextDue(now, options.frameSeconds)) {
            if (!clickButtonAt(world, c->path)) {
                char when[32];
                std::snprintf(when, sizeof when, "%.3f", now);
                err << "brainlane sim: at " << when << " s no active, interactable button at \""
                    << c->path << "\"\n";
                status = 1;
                continue;
            }
            out << clock(now) << " click " << c->path << '\n';
            labels.look(report);
        }
    }
    out << clock(now) << " end after " << frame << " frames in scene " << world.activeSceneName()
        << (setup.services.app.quitRequested ? " (the game quit)" : "") << '\n';
    setup.restoreLog();
    // The checkpoint comes before unsaved() is asked, so the answer covers the last writes as
    // well.
    run->store->checkpoint();
    if (run->store->unsaved()) {
        err << "brainlane sim: " << unsavedLine(*run->store) << '\n';
        status = 1;
    }
    return status;
}

}  // namespace bl
