#include "app/sim_levels.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/balance_report.h"
#include "app/level_lines.h"
#include "app/level_run.h"
#include "app/memory_store.h"
#include "app/replay_file.h"
#include "app/run_services.h"
#include "app/seed_range.h"
#include "runtime/scene/json_scene_source.h"
#include "runtime/store/data_dir.h"
#include "runtime/store/safe_write.h"
#include "runtime/store/sqlite_settings_store.h"

namespace bl {

namespace {

constexpr int kMostLevels = 100000;
constexpr std::uint64_t kMostSeeds = 1000000;
constexpr int kMostJobs = 512;

bool parseSeeds(const std::string& text, std::uint64_t& a, std::uint64_t& b) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return false;
    const char* s = text.data();
    auto r1 = std::from_chars(s, s + dash, a);
    auto r2 = std::from_chars(s + dash + 1, s + text.size(), b);
    return r1.ec == std::errc{} && r1.ptr == s + dash && r2.ec == std::errc{} &&
           r2.ptr == s + text.size() && dash > 0 && a <= b;
}

}  // namespace

int runSimLevels(const SimLevelsOptions& o, std::ostream& out, std::ostream& err) {
    const std::optional<AutopilotKind> kind = autopilotKindNamed(o.autopilot);
    if (o.levels < 1 || o.levels > kMostLevels) {
        err << "brainlane sim: --levels must be from 1 to " << kMostLevels << '\n';
        return 2;
    }
    if (!kind) {
        err << "brainlane sim: --autopilot must be skilled, casual, random or idle, got \""
            << o.autopilot << "\"\n";
        return 2;
    }
    if (o.slot && (*o.slot < 1 || *o.slot > 10)) {
        err << "brainlane sim: --slot must be a level slot from 1 to 10, got " << *o.slot << '\n';
        return 2;
    }
    if (o.slot && o.dataDir) {
        err << "brainlane sim: --slot starts a fresh store; it does not go with --data-dir\n";
        return 2;
    }
    if (o.jobs < 0 || o.jobs > kMostJobs) {
        err << "brainlane sim: -j must be from 1 to " << kMostJobs << '\n';
        return 2;
    }
    // A file the run cannot write is refused before the run, not after it.
    for (const std::optional<std::string>* file : {&o.record, &o.report}) {
        if (!*file) continue;
        const std::filesystem::path parent = std::filesystem::path(**file).parent_path();
        std::error_code ec;
        if ((**file).empty() || (!parent.empty() && !std::filesystem::is_directory(parent, ec))) {
            err << "brainlane sim: " << **file << ": no such folder to write it in\n";
            return 2;
        }
        const std::string fault = checkWriteTarget(**file);
        if (!fault.empty()) {
            err << "brainlane sim: " << fault << '\n';
            return 1;
        }
    }
    if (o.seeds) {
        std::uint64_t a = 0, b = 0;
        if (!parseSeeds(*o.seeds, a, b) || b - a >= kMostSeeds) {
            err << "brainlane sim: --seeds wants A-B with A <= B and at most " << kMostSeeds
                << " seeds, got \"" << *o.seeds << "\"\n";
            return 2;
        }
        if (o.record || o.trace || o.dataDir || o.memory) {
            err << "brainlane sim: --seeds plays each seed from a fresh store; --record, --trace, "
                   "--data-dir "
                   "and --memory are for one seed\n";
            return 2;
        }
        return runSeedRange(o, *kind, a, b, out, err);
    }

    const auto t0 = std::chrono::steady_clock::now();
    registerSceneTypes();
    // A run with a data folder plays on from its progress and keeps what it earns; without
    // one it starts from a fresh store and leaves no file.
    std::unique_ptr<SettingsStore> store;
    std::string dataDir;
    if (o.dataDir) {
        DataDirResult dir = resolveDataDir(o.dataDir);
        if (!dir.ok()) {
            err << "brainlane sim: " << dir.error << '\n';
            return 1;
        }
        StoreOpenResult opened = SqliteSettingsStore::open(settingsStorePath(dir.path));
        if (!opened.store) {
            err << "brainlane sim: " << opened.error << '\n';
            return 1;
        }
        // The player is told once what became of the file, as every front end does.
        if (!opened.notice.empty()) err << "brainlane sim: " << opened.notice << '\n';
        dataDir = dir.path;
        store = std::move(opened.store);
    } else {
        store = std::make_unique<MemoryStore>();
    }
    SceneSourceOpenResult assets = JsonSceneSource::open(o.assetDir);
    if (!assets.source) {
        err << "brainlane sim: " << assets.error << '\n';
        return 1;
    }
    if (o.slot) startAtSlot(*store, *o.slot);
    Replay replay;
    replay.build = buildId();
    replay.seed = o.seed;
    replay.levels = o.levels;
    replay.pilot = {*kind, o.seed, o.videoBonus};
    replay.store = store->entries();

    long won = 0, lost = 0;
    std::optional<int> diamonds;
    BalanceReport report;
    report.addRun();
    LevelRunSetup setup;
    setup.assets = assets.source.get();
    setup.store = store.get();
    setup.dataDir = dataDir;
    setup.seed = o.seed;
    setup.levels = o.levels;
    setup.pilot = replay.pilot;
    setup.trace = o.trace ? &out : nullptr;
    setup.checkEvery = o.record ? 10 : 0;
    setup.keepActions = o.record.has_value();
    setup.keepLevels = false;
    setup.onLevel = [&](const LevelResult& l) {
        (l.won ? won : lost) += 1;
        diamonds = l.diamonds;
        if (o.report) report.add(l);
        out << levelLine(
            l, o.json, nullptr,
            o.memory ? std::optional(MemoryNow{residentNow(), heapBytesInUse()}) : std::nullopt);
    };
    const LevelRunOutcome r = runLevels(setup);
    const double wall = secondsSince(t0);
    int status = 0;
    if (auto* file = dynamic_cast<SqliteSettingsStore*>(store.get())) {
        file->checkpoint();
        if (file->unsaved()) {
            err << "brainlane sim: " << unsavedLine(*file) << '\n';
            status = 1;
        }
    }
    if (!r.error.empty()) {
        err << "brainlane sim: " << r.error << '\n';
        return 1;
    }
    out << summaryLine(won, lost, diamonds ? *diamonds : store->getInt("TOTAL_DIAMOND"),
                       r.simSeconds, wall, o.json);
    if (o.record) {
        replay.actions = r.actions;
        replay.checks = r.checks;
        replay.frames = r.frames;
        replay.digest = r.digest;
        std::string text, error;
        if (!formatReplay(replay, text, error) || !writeFileWhole(*o.record, text, error)) {
            err << "brainlane sim: " << (error.rfind(*o.record, 0) == 0 ? "" : *o.record + ": ")
                << error << '\n';
            status = 1;
        }
    }
    if (o.report) {
        std::string error;
        if (!writeFileWhole(*o.report, report.json(o.autopilot), error)) {
            err << "brainlane sim: " << error << '\n';
            status = 1;
        }
    }
    return status;
}

}  // namespace bl
