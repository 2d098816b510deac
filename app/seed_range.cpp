/*
 * Plays each seed of an inclusive range in a pool of workers and merges what they send back into
 * one set of figures. Each worker turns a seed's outcome into text lines, and the parent decodes
 * them into a map keyed by seed. Only after the pool ends does the parent walk the range in order,
 * so output does not depend on which worker finished first. The assets are read before the pool
 * starts, and every seed gets its own store.
 */
#include "app/seed_range.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "app/balance_report.h"
#include "app/level_lines.h"
#include "app/memory_store.h"
#include "app/replay_file.h"
#include "app/run_services.h"
#include "app/seed_wire.h"
#include "app/worker_pool.h"
#include "runtime/scene/json_scene_source.h"

namespace bl {

namespace {

// The assets every worker plays from, read once before the workers start (every prefab
// included) so that they share them instead of each reading them again for every seed. Null
// when the folder cannot be opened: each seed then reports why, as it would alone.
std::unique_ptr<JsonSceneSource> sharedAssets(const SimLevelsOptions& o) {
    // The error text is dropped here: with a null source, playSeed opens the folder again and
    // reports the reason under its own seed.
    SceneSourceOpenResult assets = JsonSceneSource::open(o.assetDir);
    if (assets.source) (void)assets.source->checkAll();
    return std::move(assets.source);
}

// One seed, from a fresh store on the assets read before the fork (read here only when they
// could not be then), so no seed's run depends on another's.
LevelRunOutcome playSeed(const SimLevelsOptions& o, AutopilotKind kind, std::uint64_t seed,
                         std::string& error, JsonSceneSource* shared) {
    SceneSourceOpenResult assets;
    if (!shared) {
        assets = JsonSceneSource::open(o.assetDir);
        if (!assets.source) {
            error = assets.error;
            return {};
        }
    }
    // Local to the call, so progress earned by one seed cannot reach the next one played by the
    // same worker.
    MemoryStore store;
    LevelRunSetup setup;
    setup.assets = shared ? shared : assets.source.get();
    setup.store = &store;
    setup.seed = seed;
    setup.levels = o.levels;
    setup.pilot = {kind, seed, o.videoBonus};
    setup.slot = o.slot;
    setup.checkEvery = 0;
    LevelRunOutcome r = runLevels(setup);
    error = r.error;
    return r;
}

}  // namespace

int runSeedRange(const SimLevelsOptions& o, AutopilotKind kind, std::uint64_t first,
                 std::uint64_t last, std::ostream& out, std::ostream& err) {
    const auto t0 = std::chrono::steady_clock::now();
    // Both ends count: seeds 5 to 8 make 4.
    const std::uint64_t count = last - first + 1;
    // hardware_concurrency may return 0 when the number is unknown, so at least one worker is
    // asked for.
    int jobs =
        o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Never more workers than seeds: 8 jobs for 3 seeds become 3. The comparison is made in 64
    // bits so that the count is not narrowed first.
    jobs = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(jobs), count));
    registerSceneTypes();
    const std::unique_ptr<JsonSceneSource> assets = sharedAssets(o);
    // Text still buffered when a process forks is copied into the child and could be printed
    // twice.
    out.flush();
    err.flush();

    std::map<std::uint64_t, SeedResult> seeds;
    std::string poolError;
    const PoolEnd end = runWorkerPool(
        count, jobs,
        [&](std::uint64_t k) {
            // Runs in the worker, so the returned text is what carries the result to the parent;
            // changes to captured variables would stay behind.
            const std::uint64_t s = first + k;
            std::string error;
            const LevelRunOutcome r = playSeed(o, kind, s, error, assets.get());
            return encodeSeed(s, r, error);
        },
        [&](const std::string& line) { decodeSeedLine(line, seeds); }, poolError);
    // Only a pool that never started ends the command here. After any other end the seeds that did
    // arrive are still reported, with status 1 if the pool did not finish.
    if (end == PoolEnd::NotStarted) {
        err << "brainlane sim: " << poolError << '\n';
        return 1;
    }
    int status = end == PoolEnd::Finished ? 0 : 1;
    const double wall = secondsSince(t0);

    BalanceReport report;
    long won = 0, lost = 0, diamonds = 0;
    double sim = 0.0;
    // The loop leaves by the break at the bottom, because `s <= last` would never turn false if
    // `last` were the largest 64-bit value.
    for (std::uint64_t s = first;; ++s) {
        // A seed that sent nothing gets an empty record here, whose `done` is false, and so is
        // reported as stopped.
        const SeedResult& r = seeds[s];
        if (!r.done) {
            err << "brainlane sim: seed " << s << ": its worker stopped before finishing it\n";
            status = 1;
        } else if (!r.error.empty()) {
            err << "brainlane sim: seed " << s << ": " << r.error << '\n';
            status = 1;
        }
        report.addRun();
        for (const LevelResult& l : r.levels) {
            report.add(l);
            (l.won ? won : lost) += 1;
            if (o.json) out << levelLine(l, true, &s);
        }
        // A level's `diamonds` is a balance, not a gain, so only the last level of each seed is
        // added.
        if (!r.levels.empty()) diamonds += r.levels.back().diamonds;
        // Frames are 1/60 s of game time: 3600 frames add 60 s.
        sim += static_cast<double>(r.frames) / 60.0;
        if (!o.json) {
            long w = 0;
            for (const LevelResult& l : r.levels) w += l.won ? 1 : 0;
            out << "seed " << s << ": won " << w << " of " << r.levels.size() << ", diamonds "
                << (r.levels.empty() ? 0 : r.levels.back().diamonds) << '\n';
        }
        if (s == last) break;
    }
    out << summaryLine(won, lost, diamonds, sim, wall, o.json);
    if (o.report) {
        std::string error;
        if (!writeFileWhole(*o.report, report.json(o.autopilot), error)) {
            err << "brainlane sim: " << error << '\n';
            return 1;
        }
    }
    return status;
}

}  // namespace bl
