// The game's own figures, headless, as a player's run sees them:
//   - loading the level scene "PlayArea" (read, checked and built, physics objects made);
//   - the frame of a running level played by the skilled autopilot, at levels 1 and 10:
//     median, 95th percentile and heap allocations per frame, from the level's first frame to
//     its result, and apart those of its first second (where the Start() calls and the recycled
//     storage's reserve take theirs) and those after it;
//   - a 10-level skilled run as `brainlane sim --levels 10 --autopilot skilled` plays it: game
//     seconds per wall second (the median of five runs), and heap allocations per frame of each
//     level (the first run).
// Each figure is one "FIGURE" line so bench/compare can quote it.
//   bench_game [LOADS]   (how many times PlayArea is loaded, 9 by default)
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/level_run.h"
#include "app/memory_store.h"
#include "app/run_services.h"
#include "bench/alloc_counter.h"
#include "game/common/keys.h"
#include "game/race/ui_manager.h"
#include "pilot/autopilot.h"
#include "pilot/player_action.h"
#include "platform/core/scene.h"
#include "runtime/audio/null/null_audio.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/input/physics_picker.h"
#include "runtime/input/scripted/headless_input.h"
#include "runtime/physics/physics_world.h"
#include "runtime/scene/json_scene_source.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr long kMostLevelFrames = 60L * 600;  // ten minutes of game time

// Steady clock, so a change of the system time cannot bend a figure.
double microsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

double at(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0
                     : v[std::min(v.size() - 1,
                                  static_cast<std::size_t>(static_cast<double>(v.size()) * q))];
}

// One world as the headless run builds it.
struct Rig {
    // Declaration order matters: services is built on audio, physics on world, picker on physics,
    // and input on both world and picker. Members are destroyed in reverse, so each goes before
    // what it was built on.
    bl::NullAudio audio;
    bl::StandInServices services;
    bl::World world;
    bl::PhysicsWorld physics{world};
    bl::PhysicsPicker picker{physics};
    bl::HeadlessInput input{world, &picker};

    Rig(bl::JsonSceneSource& assets, bl::SettingsStore& store)
        : services(audio, std::string(), store) {
        audio.keepEvents(false);  // as the headless run has it: nothing listens back
        world.setSceneSource(&assets);
    }
    ~Rig() {
        for (const auto& o : world.objects()) bl::Destroy(*o);
        world.step(kFrame);
    }
};

bool figureLoad(bl::JsonSceneSource& assets, int loads) {
    std::vector<double> ms;
    long allocations = 0;
    for (int i = 0; i < loads; ++i) {
        bl::MemoryStore store;
        Rig rig(assets, store);
        std::string error;
        const long before = bl::bench::g_allocations.load();
        const Clock::time_point t0 = Clock::now();
        if (!rig.world.loadSceneNow("PlayArea", error)) {
            std::fprintf(stderr, "bench_game: %s\n", error.c_str());
            return false;
        }
        rig.physics.syncAll();
        ms.push_back(microsSince(t0) / 1000.0);
        allocations = bl::bench::g_allocations.load() - before;
    }
    std::printf(
        "FIGURE loading PlayArea: median %.2f ms of %d loads (min %.2f), %ld heap allocations a "
        "load\n",
        at(ms, 0.5), loads, at(ms, 0.0), allocations);
    return true;
}

// Plays from the first scene, as a new player, until the `level`-th level scene has shown its
// result, timing every frame of that one.
bool figureLevel(bl::JsonSceneSource& assets, int level) {
    bl::MemoryStore store;
    Rig rig(assets, store);
    bl::Autopilot pilot(
        {bl::AutopilotKind::Skilled, 1, false, /*onlyReader=*/true});  // headless, as in sim
    int levelsSeen = 0;
    bool inLevel = false;
    rig.world.onSceneLoaded = [&](const std::string& scene) {
        pilot.sceneChanged();
        inLevel = scene == "PlayArea";
        if (inLevel) ++levelsSeen;
    };
    std::string error;
    if (!rig.world.loadSceneNow(assets.sceneName(0), error)) {
        std::fprintf(stderr, "bench_game: %s\n", error.c_str());
        return false;
    }
    std::vector<double> micros;
    micros.reserve(kMostLevelFrames);
    const bool traceWanted = std::getenv("BENCH_ALLOC_TRACE") != nullptr;
    constexpr long kFirstSecond = 60;
    std::vector<bl::PlayerAction> actions;
    long allocations = 0, frames = 0, lateAllocations = 0, lateFrames = 0;
    int shown = 0;
    bool decided = false;
    for (long f = 0; f < kMostLevelFrames * (level + 1) && !decided; ++f) {
        const bool timed = inLevel && levelsSeen == level;
        // BENCH_ALLOC_TRACE=1: the call stack of every allocation after the level's first second.
        bl::bench::g_traceAllocations = timed && frames >= kFirstSecond && traceWanted;
        const long before = bl::bench::g_allocations.load();
        const Clock::time_point t0 = Clock::now();
        rig.world.step(kFrame);
        bl::bench::g_traceAllocations = false;
        if (timed && inLevel && levelsSeen == level) {
            micros.push_back(microsSince(t0));
            allocations += bl::bench::g_allocations.load() - before;
            if (frames >= kFirstSecond) {
                lateAllocations += bl::bench::g_allocations.load() - before;
                ++lateFrames;
            }
            if (++frames == 2)
                shown = store.getInt(bl::keys::DISPLAY_LVL_NUMBER);  // settled by then
            const bl::UIManager* ui = bl::UIManager::instance.get();
            decided = ui && ((ui->LevelWin_Obj && ui->LevelWin_Obj->activeSelf()) ||
                             (ui->restartButton && ui->restartButton->activeSelf()));
        }
        actions.clear();
        pilot.decide(rig.world, actions);
        for (const bl::PlayerAction& a : actions) {
            std::string missed;
            bl::performAction(rig.world, rig.input.script, a, missed);
        }
    }
    if (!decided) {
        std::fprintf(stderr, "bench_game: level %d did not reach its result\n", level);
        return false;
    }
    std::printf(
        "FIGURE level %d (shown as %d) frame, skilled autopilot: median %.1f us, p95 %.1f us, %.2f "
        "heap allocations a frame over %ld frames, %.3f after its first second (%ld in %ld "
        "frames), %ld in the first second\n",
        level, shown, at(micros, 0.5), at(micros, 0.95),
        static_cast<double>(allocations) / static_cast<double>(frames), frames,
        lateFrames ? static_cast<double>(lateAllocations) / static_cast<double>(lateFrames) : 0.0,
        lateAllocations, lateFrames, allocations - lateAllocations);
    return true;
}

// One 10-level run; false (with the fault printed) if it did not finish. Its per-level
// allocation lines go to `lines` when given.
bool playTenLevels(bl::JsonSceneSource& assets, bl::LevelRunOutcome& outcome, double& wall,
                   long& allocations, std::vector<std::string>* lines) {
    bl::MemoryStore store;
    bl::LevelRunSetup setup;
    setup.assets = &assets;
    setup.store = &store;
    setup.levels = 10;
    setup.pilot = {bl::AutopilotKind::Skilled, 1, false};
    setup.checkEvery = 0;
    long mark = bl::bench::g_allocations.load();
    setup.onLevel = [&](const bl::LevelResult& l) {
        const long now = bl::bench::g_allocations.load();
        if (lines) {
            char buf[160];
            std::snprintf(
                buf, sizeof buf,
                "  level %d (shown %d) %s in %ld frames: %.2f heap allocations a frame\n", l.level,
                l.shown, l.won ? "won" : "lost", l.frames,
                static_cast<double>(now - mark) / static_cast<double>(std::max(1L, l.frames)));
            lines->push_back(buf);
        }
        mark = now;
    };
    const long before = bl::bench::g_allocations.load();
    const Clock::time_point t0 = Clock::now();
    outcome = bl::runLevels(setup);
    wall = microsSince(t0) / 1e6;
    allocations = bl::bench::g_allocations.load() - before;
    if (!outcome.error.empty()) {
        std::fprintf(stderr, "bench_game: %s\n", outcome.error.c_str());
        return false;
    }
    return true;
}

bool figureSim(bl::JsonSceneSource& assets) {
    // The median of several runs: one run is a quarter of a second, and a single one on a
    // shared machine can lose a tenth of its rate to a neighbour's burst.
    constexpr int kRuns = 5;
    std::vector<std::string> lines;
    std::vector<double> walls;
    bl::LevelRunOutcome r;
    long allocations = 0;
    for (int i = 0; i < kRuns; ++i) {
        double wall = 0;
        long made = 0;
        if (!playTenLevels(assets, r, wall, made, i == 0 ? &lines : nullptr)) return false;
        if (i == 0) allocations = made;
        walls.push_back(wall);
    }
    std::sort(walls.begin(), walls.end());
    const double wall = walls[kRuns / 2];
    std::printf(
        "FIGURE 10-level skilled sim: %.1f game s in %.3f wall s, %.0fx real time (median of %d "
        "runs, %.0fx to %.0fx), %.2f heap allocations a frame over %llu frames (levels counted "
        "from their result to the next)\n",
        r.simSeconds, wall, r.simSeconds / wall, kRuns, r.simSeconds / walls.back(),
        r.simSeconds / walls.front(),
        static_cast<double>(allocations) / static_cast<double>(r.frames),
        static_cast<unsigned long long>(r.frames));
    for (const std::string& l : lines) std::fputs(l.c_str(), stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int loads = argc > 1 ? std::atoi(argv[1]) : 9;
    if (argc > 2 || loads <= 0 || loads > 1000) {
        std::fprintf(stderr, "bench_game: usage: bench_game [LOADS] (1 to 1000)\n");
        return 2;
    }
    char folder[] = "/tmp/brainlane-bench-game-XXXXXX";  // a store of its own, never a player's
    if (!::mkdtemp(folder)) {
        std::fprintf(stderr, "bench_game: cannot make a data folder under /tmp\n");
        return 1;
    }
    std::string error;
    std::optional<bl::RunData> run =
        bl::openRunData(std::string(folder), BRAINLANE_ASSET_DIR, error);
    if (!run) {
        std::fprintf(stderr, "bench_game: %s\n", error.c_str());
        return 1;
    }
    run->assets->install();
    bl::LogSink previous = bl::setLogSink([](std::string_view) {});
    const bool ok = figureLoad(*run->assets, loads) && figureLevel(*run->assets, 1) &&
                    figureLevel(*run->assets, 10) && figureSim(*run->assets);
    bl::setLogSink(std::move(previous));
    run->assets->uninstall();
    run.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return ok ? 0 : 1;
}
