#include "app/level_run.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/level_referee.h"
#include "app/race_trace.h"
#include "app/run_services.h"
#include "game/arithmetic/math_door_glass.h"
#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/race/ui_manager.h"
#include "platform/core/scene.h"
#include "runtime/audio/null/null_audio.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/input/physics_picker.h"
#include "runtime/input/scripted/headless_input.h"
#include "runtime/physics/physics_world.h"
#include "runtime/scene/json_scene_source.h"

namespace bl {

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

void startAtSlot(SettingsStore& store, int slot) {
    store.setInt(keys::GAME_LEVEL, slot);
    store.setInt(keys::DISPLAY_LVL_NUMBER, slot);
    // Past the first-run reset to slot 1, which would undo the slot asked for.
    store.setInt(keys::GAME_LEVEL_Direct1, keys::kOneTimeDone);
}

namespace {

// The runners of the scene: the root objects tagged as either runner, in scene order.
std::vector<Ref<Transform>> findRunners(World& world) {
    std::vector<Ref<Transform>> out;
    for (const auto& o : world.objects())
        if (!o->transform().parent() && (o->compareTag("Player") || o->compareTag("Enemy")))
            out.push_back(&o->transform());
    return out;
}

// The runners' state as the run sees it: where each stands.
std::uint64_t runnersHash(const std::vector<Ref<Transform>>& runners, std::uint64_t h) {
    for (const Ref<Transform>& t : runners) {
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
    StandInServices services(audio, setup.dataDir, *setup.store);
    audio.keepEvents(false);  // nothing here listens back
    World world;
    world.random().seed_(setup.seed);
    world.setSceneSource(setup.assets);
    setup.assets->install();
    PhysicsWorld physics(world);
    PhysicsPicker picker(physics);
    HeadlessInput input(world, &picker);
    AutopilotSettings pilotSettings = setup.pilot;
    pilotSettings.onlyReader = true;  // no window here: the autopilot is all that looks
    Autopilot pilot(pilotSettings);
    // Always on: it keeps the race clock the level lines report; it prints only when asked.
    RaceTrace race(setup.trace);
    if (setup.slot) startAtSlot(*setup.store, *setup.slot);

    LevelReferee level;
    std::vector<Ref<Transform>> runners;
    std::uint64_t frame = 0;
    std::uint64_t runnerState = 0xcbf29ce484222325ull;
    std::string refused;
    auto levelClosed = [&](const LevelResult& result) {
        outcome.played = level.played();
        if (setup.keepLevels) outcome.levels.push_back(result);
        if (setup.onLevel) setup.onLevel(result);
    };
    world.onSceneLoaded = [&](const std::string& scene) {
        pilot.sceneChanged();
        LevelResult closed;
        if (level.sceneLoaded(scene, *setup.store, race, closed)) levelClosed(closed);
        runners = findRunners(world);
        race.sceneLoaded(world, scene, static_cast<double>(frame) * setup.frameSeconds);
    };
    world.onLoadRefused = [&](const std::string& error) { refused = error; };

    LogSink previousSink = setLogSink([](std::string_view) {});
    std::string error;
    const bool started =
        setup.assets->sceneCount() > 0 && world.loadSceneNow(setup.assets->sceneName(0), error);
    if (!started) {
        outcome.error = error.empty() ? "the build's scene list is empty" : error;
        setLogSink(std::move(previousSink));
        return outcome;
    }

    const long levelFrameLimit = std::lround(setup.levelTimeLimit / setup.frameSeconds);
    std::size_t nextReplay = 0;
    std::vector<PlayerAction> actions;
    const auto done = [&] {
        if (setup.replay) return frame >= setup.replayFrames;
        return outcome.played >= setup.levels;
    };
    while (!done()) {
        // The video request as it stood before this frame: a reward that arrives in it answers it.
        const int request = setup.store->getInt(keys::REWARD_ADS_CALL);
        world.step(static_cast<float>(setup.frameSeconds));
        ++frame;
        if (!refused.empty()) {
            outcome.error = refused;
            break;
        }
        if (services.app.quitRequested) {
            outcome.quit = true;
            break;
        }
        if (level.open()) {
            const long levelFrames = level.frame(*setup.store, request);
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
        if (setup.checkEvery > 0 && frame % static_cast<std::uint64_t>(setup.checkEvery) == 0) {
            std::uint64_t h = storeHash(*setup.store);
            h = runnersHash(runners, h);
            outcome.checks.push_back({frame, h});
        }
        if (done()) break;
        actions.clear();
        if (setup.replay) {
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
            performAction(world, input.script, a, missed);
            if (setup.keepActions) outcome.actions.push_back({frame, a});
        }
    }
    if (LevelResult closed; level.close(*setup.store, race, closed)) levelClosed(closed);
    outcome.frames = frame;
    outcome.simSeconds = static_cast<double>(frame) * setup.frameSeconds;
    outcome.digest = storeHash(*setup.store, runnerState);
    setLogSink(std::move(previousSink));
    setup.assets->uninstall();
    return outcome;
}

}  // namespace bl
