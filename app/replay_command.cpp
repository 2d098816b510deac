/*
 * Replays a recorded run and reports whether it came out the same. The file's text is read, parsed
 * and matched to this program's build id, then a level run is set up from the recorded store,
 * seed, autopilot settings and actions. The outcome counts as reproduced when both the periodic
 * checks and the final digest equal the recorded ones. Otherwise the two check lists are compared
 * to name the frame where they part.
 */
#include "app/replay_command.h"

#include "app/level_lines.h"
#include "app/level_run.h"
#include "app/memory_store.h"
#include "app/replay_file.h"
#include "app/run_services.h"
#include "runtime/scene/json_scene_source.h"

namespace bl {

int runReplay(const std::string& file, const std::string& assetDir, std::ostream& out,
              std::ostream& err) {
    std::string text, error;
    if (!readReplayFile(file, text, error)) {
        err << "brainlane replay: " << error << '\n';
        return 1;
    }
    Replay replay;
    if (!parseReplay(text, replay, error)) {
        err << "brainlane replay: " << file << ": " << error << '\n';
        return 1;
    }
    if (replay.build != buildId()) {
        err << "brainlane replay: " << file << ": recorded by build " << replay.build
            << ", this program is build " << buildId() << '\n';
        return 1;
    }
    registerSceneTypes();
    SceneSourceOpenResult assets = JsonSceneSource::open(assetDir);
    if (!assets.source) {
        err << "brainlane replay: " << assets.error << '\n';
        return 1;
    }
    // The run gets an in-memory store filled from the recording, so no data folder is opened. The
    // setup holds pointers to this store, the assets and the actions, which must therefore outlive
    // runLevels.
    MemoryStore store(replay.store);
    LevelRunSetup setup;
    setup.assets = assets.source.get();
    setup.store = &store;
    setup.seed = replay.seed;
    setup.levels = replay.levels;
    setup.pilot = replay.pilot;
    setup.replay = &replay.actions;
    setup.replayFrames = replay.frames;
    // Each check pairs a frame with a hash and the lists are compared whole, so this interval has
    // to equal the one used when recording.
    setup.checkEvery = 10;
    setup.onLevel = [&](const LevelResult& l) { out << levelLine(l, false, nullptr); };
    const LevelRunOutcome r = runLevels(setup);
    if (!r.error.empty()) {
        err << "brainlane replay: " << file << ": " << r.error << '\n';
        return 1;
    }
    if (r.digest == replay.digest && r.checks == replay.checks) {
        out << "replay " << file << ": reproduced " << r.frames << " frames, digest " << std::hex
            << r.digest << std::dec << '\n';
        return 0;
    }
    // Where the two runs part: the first check that differs, and the last that agreed.
    std::size_t i = 0;
    while (i < r.checks.size() && i < replay.checks.size() && r.checks[i] == replay.checks[i]) ++i;
    err << "brainlane replay: " << file << ": the run differs from the recording";
    // With checks at 10, 20 and 30 where the third differs, i is 2: first at frame 30, agreed at
    // frame 20. If one list is just the start of the other, the second branch names the last
    // shared check.
    if (i < r.checks.size() && i < replay.checks.size())
        err << " first at frame " << replay.checks[i].first << " (it agreed at frame "
            << (i ? replay.checks[i - 1].first : 0) << ")";
    else if (r.checks.size() != replay.checks.size())
        err << " after frame " << (i ? replay.checks[i - 1].first : 0)
            << " (the runs have different lengths)";
    else
        err << " only in the final digest";
    err << '\n';
    return 1;
}

}  // namespace bl
