// Levels played one after another through the game's own flow (loading scene, home screen,
// race, win or fail dialog, collect or restart, next level) by the autopilot, or by the actions
// of a replay. One run is one world with its own store; nothing else is shared, so runs of
// different seeds can go side by side in separate processes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "runtime/autopilot/autopilot.h"

namespace bl {

class JsonSceneSource;

struct LevelResult {
    int level = 0;  // 1, 2, ... within the run
    int slot = 0;   // the saved level slot it was played at
    int shown = 0;  // the level number on screen
    bool won = false;
    // The balance change, split: the level's payout (0 on a loss), what a video bonus added to
    // it, free diamonds from a video, and what the shop took. The balance after the level is
    // the balance before it plus reward + video + freeDiamonds - spent.
    int reward = 0;
    int video = 0;
    int freeDiamonds = 0;
    int spent = 0;
    int diamonds = 0;          // the balance after it
    int brain = 0;             // brain power when the race ended
    int right = 0, wrong = 0;  // answer panes broken
    long frames = 0;           // frames of the level scene
    // Seconds from the start of the race to each runner's crossing of the finish line.
    std::optional<double> finish, opponentFinish;
    // Seconds the player crossed ahead of the opponent, when both crossed.
    std::optional<double> lead() const {
        if (!finish || !opponentFinish) return std::nullopt;
        return *opponentFinish - *finish;
    }
};

struct TimedAction {
    std::uint64_t frame = 0;  // performed after this many frames of the run
    PlayerAction action;
};

struct LevelRunSetup {
    JsonSceneSource* assets = nullptr;
    SettingsStore* store = nullptr;  // what the game reads and writes
    std::string dataDir;             // the folder the game is told is its own
    std::uint64_t seed = 1;
    int levels = 1;
    // A fresh store is put at this level slot (and shown level) before the first level.
    std::optional<int> slot;
    AutopilotSettings pilot;
    // Played instead of the autopilot when set, each after its frame; the run then lasts
    // exactly `replayFrames` frames.
    const std::vector<TimedAction>* replay = nullptr;
    std::uint64_t replayFrames = 0;
    double frameSeconds = 1.0 / 60.0;
    double levelTimeLimit = 600.0;  // game seconds a level may take before the run gives up
    int checkEvery = 10;            // frames between two state checks
    // Off when nothing will write the actions out, so a long run's memory stays flat.
    bool keepActions = true;
    // Off when `onLevel` hears each level, so a long run keeps no record per level.
    bool keepLevels = true;
    std::function<void(const LevelResult&)> onLevel;
    std::ostream* trace = nullptr;  // race events, when asked for
};

struct LevelRunOutcome {
    std::vector<LevelResult> levels;                              // when kept
    int played = 0;                                               // levels finished
    std::vector<TimedAction> actions;                             // what was done, by frame
    std::vector<std::pair<std::uint64_t, std::uint64_t>> checks;  // frame, state hash
    std::uint64_t frames = 0;
    double simSeconds = 0.0;
    std::uint64_t digest = 0;  // of the final store and the runners' last state
    std::string error;         // one line when the run could not go on
    bool quit = false;         // the game asked to quit
};

LevelRunOutcome runLevels(const LevelRunSetup& setup);

// Puts a store at a level slot (1..10) and shows that level number, as a player who had got
// there would have it.
void startAtSlot(SettingsStore& store, int slot);

// 64-bit FNV-1a, the hash of checks, digests and replay files.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t h = 0xcbf29ce484222325ull);
std::uint64_t storeHash(const SettingsStore& store, std::uint64_t h = 0xcbf29ce484222325ull);

}  // namespace bl
