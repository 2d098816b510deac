/*
 * Runs the game in a loop of fixed steps with no window or sound, until enough levels are played
 * or a replay's frames are used up. After each step the referee and the race trace read the world,
 * a state hash may be stored, and only then are the actions performed, so what is done after frame
 * N shows in frame N + 1. Scene loads reach the same objects through hooks. Recording and
 * replaying share this loop, which is what makes their hashes comparable.
 */
#include "app/level_run.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/run_services.h"
#include "app/run_setup.h"
#include "pilot/level_referee.h"
#include "pilot/race_trace.h"
#include "platform/core/scene.h"
#include "runtime/audio/null/null_audio.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/input/physics_picker.h"
#include "runtime/input/scripted/headless_input.h"
#include "runtime/physics/physics_world.h"
#include "runtime/scene/json_scene_source.h"

namespace bl {

// The hash runs on from entry to entry, so their order matters. The kind byte keeps an int and a
// float with the same bits apart.
std::uint64_t storeHash(const SettingsStore& store, std::uint64_t h) {
    for (const SettingsStore::Entry& e : store.entries()) {
        h = fnv1a(e.key.data(), e.key.size() + 0, h);
        const unsigned char kind = e.isFloat ? 1 : 0;
        h = fnv1a(&kind, 1, h);
        if (e.isFloat)
            h = fnv1a(&e.floatValue, sizeof e.floatValue, h);
        else
            h = fnv1a(&e.intValue, sizeof e.intValue, h);
    }
    return h;
}

namespace {

// The runners' state as the run sees it: where each stands.
std::uint64_t runnersHash(const std::vector<Ref<Transform>>& runners, std::uint64_t h) {
    for (const Ref<Transform>& t : runners) {
        // A runner that no longer exists adds nothing to the hash.
        if (!t) continue;
        const Vector3 p = t->position();
        const float xyz[3] = {p.x, p.y, p.z};
        h = fnv1a(xyz, sizeof xyz, h);
    }
    return h;
}

}  // namespace

LevelRunOutcome runLevels(const LevelRunSetup& setup) {
    LevelRunOutcome outcome;
    NullAudio audio;
    RunSetup run({.assets = *setup.assets,
                  .audio = audio,
                  .dataDir = setup.dataDir,
                  .store = *setup.store,
                  .seed = setup.seed});
    audio.keepEvents(false);  // nothing here listens back
    World& world = run.world();
    AutopilotSettings pilotSettings = setup.pilot;
    pilotSettings.onlyReader = true;  // no window here: the autopilot is all that looks
    Autopilot pilot(pilotSettings);
    // Always on: it keeps the race clock the level lines report; it prints only when asked.
    RaceTrace race(setup.trace);
    // Done before run.start, so the first scene already finds the slot in the store.
    if (setup.slot) startAtSlot(*setup.store, *setup.slot);

    LevelReferee level;
    std::vector<Ref<Transform>> runners;
    std::uint64_t frame = 0;
    std::uint64_t runnerState = 0xcbf29ce484222325ull;
    std::string refused;
    // Used by the scene hook and by the close after the loop, so a level cut short is reported
    // like the others.
    auto levelClosed = [&](const LevelResult& result) {
        outcome.played = level.played();
        if (setup.keepLevels) outcome.levels.push_back(result);
        if (setup.onLevel) setup.onLevel(result);
    };
    SceneHooks hooks;
    hooks.loaded = [&](const std::string& scene) {
        pilot.sceneChanged();
        LevelResult closed;
        // The referee goes before the race trace, because it takes the closing level's finish
        // times from the trace, which starts on the new scene three lines down.
        if (level.sceneLoaded(scene, *setup.store, race, closed)) levelClosed(closed);
        runners = findRunners(world);
        race.sceneLoaded(world, scene, static_cast<double>(frame) * setup.frameSeconds);
    };
    // The hook only notes the error; the loop reads it once the step has returned and stops there.
    hooks.refused = [&](const std::string& error) { refused = error; };

    run.sendLogTo([](std::string_view) {});
    if (!run.start(std::move(hooks), outcome.error)) return outcome;

    // 600 s at 1/60 s per frame gives 36000, rounded because 1/60 has no exact binary form. The
    // level fails on frame 36001.
    const long levelFrameLimit = std::lround(setup.levelTimeLimit / setup.frameSeconds);
    std::size_t nextReplay = 0;
    std::vector<PlayerAction> actions;
    const auto done = [&] {
        if (setup.replay) return frame >= setup.replayFrames;
        return outcome.played >= setup.levels;
    };
    while (!done()) {
        level.beforeFrame(*setup.store);
        world.step(static_cast<float>(setup.frameSeconds));
        ++frame;
        if (!refused.empty()) {
            outcome.error = refused;
            break;
        }
        if (run.services.app.quitRequested) {
            outcome.quit = true;
            break;
        }
        if (level.open()) {
            const long levelFrames = level.frame(*setup.store);
            // Restarts from the same basis each frame, so it describes the present positions and
            // not the path to them. It is left alone while no level is open, so the digest keeps
            // the last level's final positions.
            runnerState = runnersHash(runners, 0xcbf29ce484222325ull);
            if (levelFrames > levelFrameLimit) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "level %d did not end within %.0f s of game time",
                              level.levelNumber(), setup.levelTimeLimit);
                outcome.error = buf;
                break;
            }
        }
        race.frame(world, static_cast<double>(frame) * setup.frameSeconds);
        // A checkEvery of 0 turns the checks off and is tested first, which also avoids a division
        // by zero. With 10, frames 10, 20, 30 are hashed, before the actions of that frame.
        if (setup.checkEvery > 0 && frame % static_cast<std::uint64_t>(setup.checkEvery) == 0) {
            std::uint64_t h = storeHash(*setup.store);
            h = runnersHash(runners, h);
            outcome.checks.push_back({frame, h});
        }
        // Asked again here so that the last frame is followed by no actions.
        if (done()) break;
        actions.clear();
        if (setup.replay) {
            // Relies on a replay sorted by frame. Entries of the same frame run in their listed
            // order; an entry whose frame has already passed is skipped, not performed late.
            for (; nextReplay < setup.replay->size() && (*setup.replay)[nextReplay].frame <= frame;
                 ++nextReplay)
                if ((*setup.replay)[nextReplay].frame == frame)
                    actions.push_back((*setup.replay)[nextReplay].action);
        } else {
            pilot.decide(world, actions);
        }
        for (const PlayerAction& a : actions) {
            // A press that finds nothing is a player's miss, not a fault of the run.
            std::string missed;
            performAction(world, run.script(), a, missed);
            // A press that missed is recorded too, so the replay goes through the same calls.
            if (setup.keepActions) outcome.actions.push_back({frame, a});
        }
    }
    // A level is still open here when a replay, a quit or the time limit ends the run in the
    // middle of it.
    if (LevelResult closed; level.close(*setup.store, race, closed)) levelClosed(closed);
    outcome.frames = frame;
    outcome.simSeconds = static_cast<double>(frame) * setup.frameSeconds;
    // Hashes the runners first and then the store, the reverse of the checks, so the digest is not
    // expected to equal the last check.
    outcome.digest = storeHash(*setup.store, runnerState);
    run.restoreLog();
    setup.assets->uninstall();
    return outcome;
}

}  // namespace bl
