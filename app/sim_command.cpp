#include "app/sim_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/label_watch.h"
#include "app/run_services.h"
#include "platform/ui.h"
#include "runtime/audio/null/null_audio.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/input/physics_picker.h"
#include "runtime/input/scripted/headless_input.h"
#include "runtime/physics/physics_world.h"

namespace bl {

namespace {

std::string clock(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%7.3f", seconds);
    return buf;
}

// The active button whose object sits at `path`, or null.
Button* buttonAt(World& world, const std::string& path) {
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy() || objectPath(o->transform()) != path) continue;
        if (Button* b = o->getComponent<Button>()) return b;
    }
    return nullptr;
}

}  // namespace

bool parseSimClick(std::string_view text, SimClick& out, std::string& error) {
    const std::size_t at = text.rfind('@');
    if (at == std::string_view::npos || at == 0) {
        error = "--click wants PATH@SECONDS, got \"" + std::string(text) + "\"";
        return false;
    }
    const std::string_view time = text.substr(at + 1);
    double seconds = 0.0;
    const auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), seconds);
    if (ec != std::errc{} || end != time.data() + time.size() || !std::isfinite(seconds) ||
        seconds < 0.0) {
        error = "--click wants a time of 0 or more seconds after '@', got \"" + std::string(time) +
                "\"";
        return false;
    }
    out.path = std::string(text.substr(0, at));
    out.at = seconds;
    return true;
}

int runSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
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
    StandInServices services(audio, run->dataDir, *run->store);
    World world;
    world.random().seed_(options.seed);
    world.setSceneSource(run->assets.get());
    run->assets->install();
    // The same systems as the window, so contacts and presses behave as a player's would.
    PhysicsWorld physics(world);
    PhysicsPicker picker(physics);
    HeadlessInput input(world, &picker);

    double now = 0.0;
    LogSink previousSink =
        setLogSink([&](std::string_view line) { err << "log: " << line << '\n'; });
    world.onSceneLoaded = [&](const std::string& scene) {
        out << clock(now) << " scene " << scene << '\n';
    };
    int status = 0;
    // A scene the run was asked to load and could not is a failed run, not a quiet one.
    world.onLoadRefused = [&](const std::string& error) {
        err << "brainlane sim: " << error << '\n';
        status = 1;
    };

    if (run->assets->sceneCount() == 0 || !world.loadSceneNow(run->assets->sceneName(0), error)) {
        err << "brainlane sim: "
            << (error.empty() ? options.assetDir + ": the build's scene list is empty" : error)
            << '\n';
        setLogSink(std::move(previousSink));
        return 1;
    }

    LabelWatch labels;
    auto report = [&](std::string_view path, std::string_view text) {
        out << clock(now) << " label " << path << " \"" << text << "\"\n";
    };
    labels.look(report);
    std::vector<SimClick> clicks = options.clicks;
    std::stable_sort(clicks.begin(), clicks.end(),
                     [](const SimClick& a, const SimClick& b) { return a.at < b.at; });
    std::size_t nextClick = 0;
    const long frames = std::lround(options.seconds / options.frameSeconds);
    long frame = 0;
    for (; frame < frames && !services.app.quitRequested; ++frame) {
        now = static_cast<double>(frame + 1) * options.frameSeconds;
        world.step(static_cast<float>(options.frameSeconds));
        labels.look(report);
        // Within half a frame counts as reached, so a click at 2 s lands after the 2 s frame.
        for (; nextClick < clicks.size() && clicks[nextClick].at <= now + options.frameSeconds / 2;
             ++nextClick) {
            const SimClick& c = clicks[nextClick];
            Button* button = buttonAt(world, c.path);
            if (!button || !button->click()) {
                char when[32];
                std::snprintf(when, sizeof when, "%.3f", now);
                err << "brainlane sim: at " << when << " s no active, interactable button at \""
                    << c.path << "\"\n";
                status = 1;
                continue;
            }
            out << clock(now) << " click " << c.path << '\n';
            labels.look(report);
        }
    }
    out << clock(now) << " end after " << frame << " frames in scene " << world.activeSceneName()
        << (services.app.quitRequested ? " (the game quit)" : "") << '\n';
    setLogSink(std::move(previousSink));
    run->store->checkpoint();
    if (run->store->unsaved()) {
        err << "brainlane sim: " << unsavedLine(*run->store) << '\n';
        status = 1;
    }
    return status;
}

}  // namespace bl
