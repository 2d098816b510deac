/*
 * Plays levels with an autopilot, either as one run with optional recording, trace and memory
 * figures or as a range of seeds spread over forked processes, and replays recordings to check
 * that they reproduce. runSimLevels refuses bad options before any work, then either hands a seed
 * range to runSeeds or sets up a single run itself. Workers send their results as text lines
 * through pipes, and the parent merges them in seed order. Recording and replay both go through
 * runLevels and must use the same starting store, seed, pilot and check interval for their digests
 * to be comparable.
 */
#include "app/sim_levels.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "app/balance_report.h"
#include "app/heap_usage.h"
#include "app/level_run.h"
#include "app/memory_store.h"
#include "app/replay_file.h"
#include "app/run_services.h"
#include "pilot/level_referee.h"
#include "runtime/scene/json_scene_source.h"
#include "runtime/store/data_dir.h"
#include "runtime/store/safe_write.h"
#include "runtime/store/sqlite_settings_store.h"

namespace bl {

namespace {

constexpr int kMostLevels = 100000;
constexpr std::uint64_t kMostSeeds = 1000000;
constexpr int kMostJobs = 512;

struct MemoryNow {
    Resident resident;
    std::uint64_t heapBytes = 0;
};

// The caller picks the word for a missing time; levelLine passes "null" so that the JSON stays
// valid.
std::string seconds(const std::optional<double>& t, const char* none) {
    if (!t) return none;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", *t);
    return buf;
}

// `memory`: what the process holds after the level, shown when asked for.
std::string levelLine(const LevelResult& l, bool json, const std::uint64_t* seed,
                      std::optional<MemoryNow> memory = std::nullopt) {
    char buf[512];
    // Starts empty so that it can be appended unconditionally when no memory figures were asked
    // for.
    char tail[128] = "";
    if (json) {
        // The opening brace is built here because an optional seed comes first; the matching brace
        // is added after `tail`, which may add more fields to the same object.
        std::string s = seed ? "{\"seed\": " + std::to_string(*seed) + ", " : "{";
        std::snprintf(
            buf, sizeof buf,
            "\"level\": %d, \"slot\": %d, \"shown\": %d, \"result\": \"%s\", \"reward\": %d, "
            "\"video\": %d, \"free_diamonds\": %d, \"spent\": %d, "
            "\"diamonds\": %d, \"brain\": %d, \"right\": %d, \"wrong\": %d, \"frames\": %ld, "
            "\"finish_s\": %s, \"opponent_finish_s\": %s, \"lead_s\": %s",
            l.level, l.slot, l.shown, l.won ? "won" : "lost", l.reward, l.video, l.freeDiamonds,
            l.spent, l.diamonds, l.brain, l.right, l.wrong, l.frames,
            seconds(l.finish, "null").c_str(), seconds(l.opponentFinish, "null").c_str(),
            seconds(l.lead(), "null").c_str());
        if (memory)
            std::snprintf(tail, sizeof tail,
                          ", \"rss_kb\": %llu, \"anon_kb\": %llu, \"heap_bytes\": %llu",
                          static_cast<unsigned long long>(memory->resident.totalKb),
                          static_cast<unsigned long long>(memory->resident.anonymousKb),
                          static_cast<unsigned long long>(memory->heapBytes));
        return s + buf + tail + "}\n";
    }
    const std::string text = levelText(l);
    if (memory)
        std::snprintf(tail, sizeof tail, ", resident %llu kB (%llu kB anonymous), heap %llu bytes",
                      static_cast<unsigned long long>(memory->resident.totalKb),
                      static_cast<unsigned long long>(memory->resident.anonymousKb),
                      static_cast<unsigned long long>(memory->heapBytes));
    return (seed ? "seed " + std::to_string(*seed) + " " : std::string()) + text + tail + "\n";
}

std::string summaryLine(long won, long lost, long diamonds, double sim, double wall, bool json) {
    // A wall time of 0 gives speed 0 instead of a division by zero. Otherwise 120 s of game in 2 s
    // gives 60.
    const double speed = wall > 0 ? sim / wall : 0.0;
    char buf[256];
    if (json)
        std::snprintf(
            buf, sizeof buf,
            "{\"summary\": {\"won\": %ld, \"lost\": %ld, \"diamonds\": %ld, \"sim_seconds\": %.3f, "
            "\"wall_seconds\": %.3f, \"speed\": %.1f}}\n",
            won, lost, diamonds, sim, wall, speed);
    else
        std::snprintf(buf, sizeof buf,
                      "summary: won %ld, lost %ld, diamonds %ld, %.1f s of game in %.3f s (%.0fx "
                      "real time)\n",
                      won, lost, diamonds, sim, wall, speed);
    return buf;
}

// Accepts "3-12" as 3 and 12. Each side must be used up to its last character, so "3-", "-5",
// "3-4-5" and "12-3" are all refused. `a` and `b` may already have been written when it returns
// false.
bool parseSeeds(const std::string& text, std::uint64_t& a, std::uint64_t& b) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return false;
    const char* s = text.data();
    auto r1 = std::from_chars(s, s + dash, a);
    auto r2 = std::from_chars(s + dash + 1, s + text.size(), b);
    return r1.ec == std::errc{} && r1.ptr == s + dash && r2.ec == std::errc{} &&
           r2.ptr == s + text.size() && dash > 0 && a <= b;
}

double secondsSince(std::chrono::steady_clock::time_point t0) {
    // The steady clock is used because a change to the system time does not move it.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One seed, from a fresh store and freshly read assets, so no seed's run depends on another's.
// The assets every worker plays from, read once before the workers start (every prefab
// included) so that they share them instead of each reading them again for every seed. Null
// when the folder cannot be opened: each seed then reports why, as it would alone.
std::unique_ptr<JsonSceneSource> sharedAssets(const SimLevelsOptions& o) {
    SceneSourceOpenResult assets = JsonSceneSource::open(o.assetDir);
    // Loads ahead of the fork, so the children inherit what was read in memory they share until
    // someone writes to it.
    if (assets.source) (void)assets.source->checkAll();
    return std::move(assets.source);
}

LevelRunOutcome playSeed(const SimLevelsOptions& o, AutopilotKind kind, std::uint64_t seed,
                         std::string& error, JsonSceneSource* shared) {
    SceneSourceOpenResult assets;
    if (!shared) {
        // The fallback when the shared read failed. Each seed then carries the folder's error
        // back, instead of the whole command ending early.
        assets = JsonSceneSource::open(o.assetDir);
        if (!assets.source) {
            error = assets.error;
            return {};
        }
    }
    MemoryStore store;
    LevelRunSetup setup;
    // Either pointer stays valid through runLevels: `shared` belongs to the caller and `assets`
    // lives to the end of this function.
    setup.assets = shared ? shared : assets.source.get();
    setup.store = &store;
    setup.seed = seed;
    setup.levels = o.levels;
    setup.pilot = {kind, seed, o.videoBonus};
    setup.slot = o.slot;
    setup.checkEvery = 0;
    LevelRunOutcome r = runLevels(setup);
    // The outcome is returned even with an error, so levels finished before the stop still count.
    error = r.error;
    return r;
}

// A finish time as a worker sends it: exact (hexadecimal float), "-" when there is none.
std::string timeField(const std::optional<double>& t) {
    if (!t) return "-";
    char buf[64];
    // Hexadecimal notation loses no bits, so a merged report works on the same times the worker
    // measured.
    std::snprintf(buf, sizeof buf, "%a", *t);
    return buf;
}

std::optional<double> readTimeField(const std::string& text) {
    if (text.empty() || text == "-") return std::nullopt;
    return std::strtod(text.c_str(), nullptr);
}

// What a worker sends back for each seed: its levels and its length, or why it stopped.
std::string encodeSeed(std::uint64_t seed, const LevelRunOutcome& r, const std::string& error) {
    std::ostringstream out;
    for (const LevelResult& l : r.levels)
        out << "L " << seed << ' ' << l.level << ' ' << l.slot << ' ' << l.shown << ' '
            << (l.won ? 1 : 0) << ' ' << l.reward << ' ' << l.video << ' ' << l.freeDiamonds << ' '
            << l.spent << ' ' << l.diamonds << ' ' << l.brain << ' ' << l.right << ' ' << l.wrong
            << ' ' << l.frames << ' ' << timeField(l.finish) << ' ' << timeField(l.opponentFinish)
            << '\n';
    // Written even for a seed that failed before its first level; without this line the parent
    // would take the worker as stopped midway.
    out << "S " << seed << ' ' << r.frames << ' ' << error << '\n';
    return out.str();
}

// Gathered in the parent line by line. `done` stays false until the "S" line arrives, which tells
// a complete seed from one cut off after some levels.
struct SeedResult {
    std::vector<LevelResult> levels;
    std::uint64_t frames = 0;
    std::string error;
    bool done = false;
};

// Undoes encodeSeed for one line, given without its newline. The tag decides whether a level is
// added or the seed is closed.
void decodeLine(const std::string& line, std::map<std::uint64_t, SeedResult>& seeds) {
    std::istringstream in(line);
    char tag = 0;
    std::uint64_t seed = 0;
    in >> tag >> seed;
    SeedResult& s = seeds[seed];
    if (tag == 'L') {
        LevelResult l;
        int won = 0;
        // Taken as text so that "-" can become an empty optional in readTimeField.
        std::string finish, opponentFinish;
        in >> l.level >> l.slot >> l.shown >> won >> l.reward >> l.video >> l.freeDiamonds >>
            l.spent >> l.diamonds >> l.brain >> l.right >> l.wrong >> l.frames >> finish >>
            opponentFinish;
        l.won = won != 0;
        l.finish = readTimeField(finish);
        l.opponentFinish = readTimeField(opponentFinish);
        s.levels.push_back(l);
    } else if (tag == 'S') {
        in >> s.frames;
        std::getline(in, s.error);
        // Removes just the separator, so any further leading spaces of the message survive. A seed
        // without an error leaves an empty string, which the report reads as success.
        if (!s.error.empty() && s.error[0] == ' ') s.error.erase(0, 1);
        s.done = true;
    }
}

// Forks the workers, reads all their pipes at once, reaps them and then reports in seed order.
// `first` must not exceed `last`, and the options must already have been checked.
int runSeeds(const SimLevelsOptions& o, AutopilotKind kind, std::uint64_t first, std::uint64_t last,
             std::ostream& out, std::ostream& err) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::uint64_t count = last - first + 1;
    int jobs =
        o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // A worker beyond the number of seeds would have nothing to play, so 16 jobs for 5 seeds
    // become 5.
    jobs = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(jobs), count));
    registerSceneTypes();
    const std::unique_ptr<JsonSceneSource> assets = sharedAssets(o);
    out.flush();
    err.flush();
    // Covers C stdio as well as the two streams. Anything left in a buffer would be duplicated in
    // every child.
    std::fflush(nullptr);

    // One process per worker: each has its own world, store, handle table and services, so
    // nothing mutable is shared and a seed plays exactly as it would alone.
    std::vector<int> fds;
    std::vector<pid_t> pids;
    for (int w = 0; w < jobs; ++w) {
        int p[2];
        // The pipe must exist before the fork so that both processes hold its ends.
        if (pipe(p) != 0) {
            err << "brainlane sim: cannot start a worker: " << std::strerror(errno) << '\n';
            return 1;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            err << "brainlane sim: cannot start a worker: " << std::strerror(errno) << '\n';
            return 1;
        }
        if (pid == 0) {
            close(p[0]);
            // The child inherited the read ends of the earlier workers' pipes. Left open, they
            // would keep those pipes readable after the parent is gone, and a worker could block
            // on a full pipe instead of failing.
            for (int fd : fds) close(fd);
            // Seeds are dealt out in turn, with no messages needed to share them: with 3 workers
            // and 8 seeds, worker 1 plays offsets 1, 4 and 7.
            for (std::uint64_t k = static_cast<std::uint64_t>(w); k < count;
                 k += static_cast<std::uint64_t>(jobs)) {
                const std::uint64_t s = first + k;
                std::string error;
                const LevelRunOutcome r = playSeed(o, kind, s, error, assets.get());
                const std::string text = encodeSeed(s, r, error);
                // write may take fewer bytes than offered, so it is repeated from where it stopped
                // until the seed's text is through.
                for (std::size_t done = 0; done < text.size();) {
                    const ssize_t n = write(p[1], text.data() + done, text.size() - done);
                    // A nonzero exit code makes the parent's waitpid loop set a failing status.
                    if (n <= 0) _exit(3);
                    done += static_cast<std::size_t>(n);
                }
            }
            close(p[1]);
            // _exit skips static destructors and buffered output, which belong to the parent's
            // copy of the program.
            _exit(0);
        }
        // The parent has to drop its write end: a pipe reports end of file only when every writer
        // has closed it, and later children would inherit this one too.
        close(p[1]);
        fds.push_back(p[0]);
        pids.push_back(pid);
    }
    std::map<std::uint64_t, SeedResult> seeds;
    // One buffer per pipe, because a read can end in the middle of a line and chunks from
    // different workers must not be joined.
    std::vector<std::string> partial(fds.size());
    std::vector<pollfd> polls;
    for (int fd : fds) polls.push_back({fd, POLLIN, 0});
    std::size_t open = fds.size();
    char buf[65536];
    while (open > 0) {
        // Waits without a time limit, since a seed may take long to play. A signal that interrupts
        // the wait is no failure, so the call is simply repeated.
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < polls.size(); ++i) {
            // A hang-up also has to lead to a read, as a closed pipe may report nothing else.
            // Entries already closed hold -1, which poll ignores.
            if (polls[i].fd < 0 || !(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(polls[i].fd, buf, sizeof buf);
            // Zero bytes means the worker has closed its end, whether it finished or died; the
            // missing "S" line later shows which seeds were lost.
            if (n <= 0) {
                close(polls[i].fd);
                polls[i].fd = -1;
                --open;
                continue;
            }
            partial[i].append(buf, static_cast<std::size_t>(n));
            std::size_t nl;
            // Takes out each complete line and keeps the rest for the next read: "S 4 36" followed
            // by "00 \n" is decoded once, as 3600 frames.
            while ((nl = partial[i].find('\n')) != std::string::npos) {
                decodeLine(partial[i].substr(0, nl), seeds);
                partial[i].erase(0, nl + 1);
            }
        }
    }
    int status = 0;
    // Children are reaped after the pipes are read. Waiting first could hang, with a worker
    // blocked on a full pipe and the parent blocked on that worker.
    for (pid_t pid : pids) {
        int ws = 0;
        waitpid(pid, &ws, 0);
        if (!WIFEXITED(ws) || WEXITSTATUS(ws) != 0) status = 1;
    }
    const double wall = secondsSince(t0);

    BalanceReport report;
    long won = 0, lost = 0, diamonds = 0;
    double sim = 0.0;
    // Walks the range, not the map, so that seeds with no record are noticed. The test for the end
    // sits at the bottom so that `s` is never advanced past `last`.
    for (std::uint64_t s = first;; ++s) {
        const SeedResult& r = seeds[s];
        if (!r.done) {
            err << "brainlane sim: seed " << s << ": its worker stopped before finishing it\n";
            status = 1;
        } else if (!r.error.empty()) {
            err << "brainlane sim: seed " << s << ": " << r.error << '\n';
            status = 1;
        }
        // A stopped seed counts as a run as well, and the levels it did finish are included below.
        report.addRun();
        for (const LevelResult& l : r.levels) {
            report.add(l);
            (l.won ? won : lost) += 1;
            if (o.json) out << levelLine(l, true, &s);
        }
        // Adds the balance after the seed's last level; adding every level's balance would count
        // the same diamonds repeatedly.
        if (!r.levels.empty()) diamonds += r.levels.back().diamonds;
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
        // The report is written even when some seeds failed, and the status from those failures is
        // still returned afterwards.
        if (!writeFileWhole(*o.report, report.json(o.autopilot), error)) {
            err << "brainlane sim: " << error << '\n';
            return 1;
        }
    }
    return status;
}

}  // namespace

// Returns 2 for options it refuses and 1 for a run or file that failed. The option checks come
// first, so a refused command has not opened a store or loaded assets.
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
    // 0 is let through; runSeeds then takes the number of hardware threads.
    if (o.jobs < 0 || o.jobs > kMostJobs) {
        err << "brainlane sim: -j must be from 1 to " << kMostJobs << '\n';
        return 2;
    }
    // A file the run cannot write is refused before the run, not after it.
    for (const std::optional<std::string>* file : {&o.record, &o.report}) {
        if (!*file) continue;
        // A bare name such as "run.txt" has an empty parent and means the current folder, so only
        // a named parent is looked up.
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
        // The difference is taken only once parseSeeds has ensured a <= b, so it cannot wrap.
        // 0-999999 differs by 999999 and is accepted as a million seeds; 0-1000000 is one too
        // many.
        if (!parseSeeds(*o.seeds, a, b) || b - a >= kMostSeeds) {
            err << "brainlane sim: --seeds wants A-B with A <= B and at most " << kMostSeeds
                << " seeds, got \"" << *o.seeds << "\"\n";
            return 2;
        }
        // These options describe a single run or its stored progress, so they are refused here
        // instead of being silently ignored.
        if (o.record || o.trace || o.dataDir || o.memory) {
            err << "brainlane sim: --seeds plays each seed from a fresh store; --record, --trace, "
                   "--data-dir "
                   "and --memory are for one seed\n";
            return 2;
        }
        return runSeeds(o, *kind, a, b, out, err);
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
    // Has to come before the store's entries are copied into the replay, or a recording would
    // begin from a different slot than the run did.
    if (o.slot) startAtSlot(*store, *o.slot);
    Replay replay;
    replay.build = buildId();
    replay.seed = o.seed;
    replay.levels = o.levels;
    replay.pilot = {*kind, o.seed, o.videoBonus};
    // Taken before the first level because playing changes the store; runReplay builds its own
    // store from these entries.
    replay.store = store->entries();

    long won = 0, lost = 0;
    // Empty until a level finishes, which lets the summary fall back to the stored total for a run
    // that completed none.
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
    // A recording needs the same interval as runReplay uses, 10, because the two lists of checks
    // are compared entry by entry.
    setup.checkEvery = o.record ? 10 : 0;
    setup.keepActions = o.record.has_value();
    // Each level is handled in onLevel as it ends, so a run of up to 100000 levels need not keep
    // them all.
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
    // Null for a MemoryStore, which has no file to bring up to date.
    if (auto* file = dynamic_cast<SqliteSettingsStore*>(store.get())) {
        // Done before the run's error is looked at, so progress earned before a stop is still
        // written out.
        file->checkpoint();
        if (file->unsaved()) {
            err << "brainlane sim: " << unsavedLine(*file) << '\n';
            status = 1;
        }
    }
    // A stopped run ends here without a summary, recording or report, though its finished levels
    // have already been printed.
    if (!r.error.empty()) {
        err << "brainlane sim: " << r.error << '\n';
        return 1;
    }
    out << summaryLine(won, lost, diamonds ? *diamonds : store->getInt("TOTAL_DIAMOND"),
                       r.simSeconds, wall, o.json);
    if (o.record) {
        // Completes the replay begun before the run: the start state was copied then, and the
        // actions, checks, length and digest exist only now.
        replay.actions = r.actions;
        replay.checks = r.checks;
        replay.frames = r.frames;
        replay.digest = r.digest;
        std::string text, error;
        if (!formatReplay(replay, text, error) || !writeFileWhole(*o.record, text, error)) {
            // The message may already begin with the file name, in which case it is not put in
            // front again. rfind from position 0 tests only the start of the string.
            err << "brainlane sim: " << (error.rfind(*o.record, 0) == 0 ? "" : *o.record + ": ")
                << error << '\n';
            status = 1;
        }
    }
    // Tried even if the recording could not be written, so one failure does not cost the other
    // file.
    if (o.report) {
        std::string error;
        if (!writeFileWhole(*o.report, report.json(o.autopilot), error)) {
            err << "brainlane sim: " << error << '\n';
            status = 1;
        }
    }
    return status;
}

// Plays a recording from its stored start state and actions, then compares the outcome with what
// was recorded. Returns 0 only when both the checks and the final digest match.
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
    // Another build may behave differently with the same input, so a mismatch is refused instead
    // of being reported as a run that differs.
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
    MemoryStore store(replay.store);
    LevelRunSetup setup;
    setup.assets = assets.source.get();
    setup.store = &store;
    setup.seed = replay.seed;
    setup.levels = replay.levels;
    setup.pilot = replay.pilot;
    // Passed by address, so `replay` must live until runLevels returns.
    setup.replay = &replay.actions;
    setup.replayFrames = replay.frames;
    setup.checkEvery = 10;
    setup.onLevel = [&](const LevelResult& l) { out << levelLine(l, false, nullptr); };
    const LevelRunOutcome r = runLevels(setup);
    if (!r.error.empty()) {
        err << "brainlane replay: " << file << ": " << r.error << '\n';
        return 1;
    }
    // The digest covers the result, while the checks show when a run began to differ; both must
    // agree.
    if (r.digest == replay.digest && r.checks == replay.checks) {
        // std::hex stays in force on a stream, so std::dec is restored for whatever is printed
        // next.
        out << "replay " << file << ": reproduced " << r.frames << " frames, digest " << std::hex
            << r.digest << std::dec << '\n';
        return 0;
    }
    // Where the two runs part: the first check that differs, and the last that agreed.
    std::size_t i = 0;
    while (i < r.checks.size() && i < replay.checks.size() && r.checks[i] == replay.checks[i]) ++i;
    // `i` is now the index of the first check that does not match. If the checks at frames 10 and
    // 20 agree and 30 does not, `i` is 2 and the message names frame 30, with 20 as the last
    // agreement. When one list merely ends early, the last shared frame is given instead; with no
    // agreeing check that frame is printed as 0.
    err << "brainlane replay: " << file << ": the run differs from the recording";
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
