#include "app/level_run.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/race_trace.h"
#include "app/run_services.h"
#include "game/arithmetic/math_door_glass.h"
#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/race/ui_manager.h"
#include "platform/core/scene.h"
#include "runtime/audio/null_audio.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/input/headless_input.h"
#include "runtime/physics/physics_picker.h"
#include "runtime/physics/physics_world.h"
#include "runtime/scene/json_scene_source.h"

namespace bl {

std::uint64_t storeHash(const SettingsStore& store, std::uint64_t h) {
    for (const SettingsStore::Entry& e : store.entries()) {
        h = fnv1a(e.key.data(), e.key.size() + 0, h);
        const unsigned char kind = e.isFloat ? 1 : 0;
        h = fnv1a(&kind, 1, h);
        if (e.isFloat) h = fnv1a(&e.floatValue, sizeof e.floatValue, h);
        else h = fnv1a(&e.intValue, sizeof e.intValue, h);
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

constexpr const char* kLevelScene = "PlayArea";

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

// One level as the run keeps account of it; the game's own objects are read here (this is
// the referee, not the player).
struct LevelAccount {
    bool open = false;
    bool settled = false;  // slot and balance read after the level's first frame
    LevelResult result;
    int balanceBefore = 0;
    int balanceSeen = 0;  // the balance as the last frame left it
    bool decided = false;
    std::vector<std::pair<Ref<Math_Door_Glass>, bool>> panes;
};

// Sorts what the last frame (and the actions before it) did to the balance: a payout while the
// win dialog stands, the video bonus on top of it, free diamonds from a video, purchases.
void account(LevelAccount& level, int balance, int request) {
    const int change = balance - level.balanceSeen;
    level.balanceSeen = balance;
    if (change == 0) return;
    LevelResult& r = level.result;
    if (change < 0) {
        r.spent -= change;
    } else if (request == keys::kRewardFreeDiamonds) {
        r.freeDiamonds += change;
    } else if (request == keys::kRewardDoubleLevelReward && playArea::instance) {
        const int plain = std::clamp(playArea::instance->Final_Collect_RWD_Value, 0, change);
        r.reward += plain;
        r.video += change - plain;
    } else if (level.decided && r.won) {
        r.reward += change;
    } else {
        r.freeDiamonds += change;
    }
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
    Autopilot pilot(setup.pilot);
    // Always on: it keeps the race clock the level lines report; it prints only when asked.
    RaceTrace race(setup.trace);
    if (setup.slot) startAtSlot(*setup.store, *setup.slot);

    LevelAccount level;
    std::vector<Ref<Transform>> runners;
    std::uint64_t frame = 0;
    std::uint64_t runnerState = 0xcbf29ce484222325ull;
    std::string refused;
    auto closeLevel = [&] {
        if (!level.open) return;
        level.open = false;
        level.result.diamonds = setup.store->getInt(keys::TOTAL_DIAMOND);
        level.result.finish = race.playerFinish();
        level.result.opponentFinish = race.opponentFinish();
        ++outcome.played;
        if (setup.keepLevels) outcome.levels.push_back(level.result);
        if (setup.onLevel) setup.onLevel(level.result);
    };
    world.onSceneLoaded = [&](const std::string& scene) {
        pilot.sceneChanged();
        closeLevel();
        runners = findRunners(world);
        race.sceneLoaded(world, scene, static_cast<double>(frame) * setup.frameSeconds);
        if (scene != kLevelScene) return;
        level = LevelAccount{};
        level.open = true;
        level.result.level = outcome.played + 1;
    };
    world.onLoadRefused = [&](const std::string& error) { refused = error; };

    LogSink previousSink = setLogSink([](std::string_view) {});
    std::string error;
    const bool started = setup.assets->sceneCount() > 0 && world.loadSceneNow(setup.assets->sceneName(0), error);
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
        if (level.open) {
            ++level.result.frames;
            // The level's set-up settles the slot and the first-run balance in its first frames.
            if (!level.settled && level.result.frames >= 2) {
                level.settled = true;
                level.result.slot = setup.store->getInt(keys::GAME_LEVEL);
                level.result.shown = setup.store->getInt(keys::DISPLAY_LVL_NUMBER);
                level.balanceBefore = setup.store->getInt(keys::TOTAL_DIAMOND);
                level.balanceSeen = level.balanceBefore;
                for (Math_Door_Glass* g : FindObjectsOfType<Math_Door_Glass>()) level.panes.push_back({g, g->IS_answer});
            }
            for (auto it = level.panes.begin(); it != level.panes.end();) {
                if (!it->first) {
                    (it->second ? level.result.right : level.result.wrong) += 1;
                    it = level.panes.erase(it);
                } else {
                    ++it;
                }
            }
            if (level.settled) account(level, setup.store->getInt(keys::TOTAL_DIAMOND), request);
            if (!level.decided && UIManager::instance) {
                const UIManager& ui = *UIManager::instance;
                const bool won = ui.LevelWin_Obj && ui.LevelWin_Obj->activeSelf();
                const bool lost = ui.restartButton && ui.restartButton->activeSelf();
                if (won || lost) {
                    level.decided = true;
                    level.result.won = won;
                    if (playArea::instance)
                        level.result.brain = static_cast<int>(std::lround(playArea::instance->Cur_Brain_Power));
                }
            }
            runnerState = runnersHash(runners, 0xcbf29ce484222325ull);
            if (level.result.frames > levelFrameLimit) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "level %d did not end within %.0f s of game time", level.result.level,
                              setup.levelTimeLimit);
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
            for (; nextReplay < setup.replay->size() && (*setup.replay)[nextReplay].frame <= frame; ++nextReplay)
                if ((*setup.replay)[nextReplay].frame == frame) actions.push_back((*setup.replay)[nextReplay].action);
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
    closeLevel();
    outcome.frames = frame;
    outcome.simSeconds = static_cast<double>(frame) * setup.frameSeconds;
    outcome.digest = storeHash(*setup.store, runnerState);
    setLogSink(std::move(previousSink));
    setup.assets->uninstall();
    return outcome;
}

}  // namespace bl
