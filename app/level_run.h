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

#include "pilot/autopilot.h"
#include "pilot/level_referee.h"
#include "platform/settings.h"

namespace bl {

class JsonSceneSource;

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

// 64-bit FNV-1a, the hash of checks, digests and replay files.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t h = 0xcbf29ce484222325ull);
std::uint64_t storeHash(const SettingsStore& store, std::uint64_t h = 0xcbf29ce484222325ull);

}  // namespace bl
