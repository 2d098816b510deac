// The replay file: everything needed to play a run again and tell whether it came out the same.
// A line-based text file:
//
//   brainlane-replay 1                 format version
//   build <hex>                        the build that recorded it (its linker build id)
//   seed <n>
//   levels <n>                         what the run was asked to play
//   autopilot <kind> <video-bonus 0|1>
//   store <count>                      the starting store, one entry a line:
//   i <key> <int> | f <key> <float bits as hex>
//   actions <count>                    what the player did, by frame:
//   <frame> down|move|up <x> <y> <button> <ahead> | <frame> click <path>
//   checks <count>                     the state every few frames: store and runners
//   <frame> <hex>
//   frames <n>
//   digest <hex>                       final store and the runners' last state
//   sum <hex>                          FNV-1a of every byte before this line
//
// Keys and paths are written as they are; a key or path with a space, a newline or nothing in
// it is refused when recording rather than written so that it cannot be read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/level_run.h"

namespace bl {

inline constexpr int kReplayVersion = 1;

struct Replay {
    std::string build;
    std::uint64_t seed = 1;
    int levels = 1;
    AutopilotSettings pilot;
    std::vector<SettingsStore::Entry> store;
    std::vector<TimedAction> actions;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> checks;
    std::uint64_t frames = 0;
    std::uint64_t digest = 0;
};

// This program's build id: the linker's build-id note as hex, or "unknown".
std::string buildId();

// The file's text; false with `error` (one line, no file name) when something in it cannot
// be written so that it reads back.
bool formatReplay(const Replay& replay, std::string& text, std::string& error);
// False with `error` (one line, no file name) for a truncated, foreign, altered or malformed
// text, or one from another format version or build.
bool parseReplay(const std::string& text, Replay& replay, std::string& error);

// The most a replay file may hold; a longer one is refused before it is read.
inline constexpr std::uint64_t kMaxReplayBytes = 256ull << 20;

// Reads a replay file's text: its header first, so what is not a replay (a device, a huge
// file) is refused before the rest is read. False with `error` ("<path>: <fault>").
bool readReplayFile(const std::string& path, std::string& text, std::string& error);

// Writes `text` to `path` whole or not at all (a temporary file renamed into place).
bool writeFileWhole(const std::string& path, const std::string& text, std::string& error);

}  // namespace bl
