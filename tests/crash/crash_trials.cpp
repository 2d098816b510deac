// Kill -9 trials of the whole game against its settings store. Each trial forks a player: the
// shipped game, headless, on the store in one folder, pressing its buttons at random (playing
// levels, collecting rewards, watching videos, buying in the shop). The player reports every
// commit twice, on a pipe: before it is made final ("B", with the keys it carries) and once it
// is durable ("C"). At a random moment the trial kills the player with SIGKILL, then reopens
// the store and checks:
//   - PRAGMA integrity_check is "ok", and the store opens without being refused;
//   - the store holds exactly the last acknowledged state, or the one after it when the kill
//     came between "B" and "C": no acknowledged write lost, no half commit, nothing unasked;
//   - every state the player committed keeps the game's rules: the shown level and the level
//     slot move together, each category's purchase count matches what is owned, the selected
//     items are owned, and the balance is never negative (a cleared video request says
//     nothing on its own: the network may answer after the skip it asked for can no longer
//     be paid, and the game then clears the request without advancing);
//   - nothing was kept aside as damaged; the store's files stay small.
// Progress carries over from trial to trial, so later trials play later levels and shop with
// what earlier ones earned. Trials run in lanes, each on its own store, side by side.
// Usage: crash_trials [--trials N] [--lanes N] [--seed S] [--keep-dir].
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/run_services.h"
#include "game/register_types.h"
#include "runtime/scene/json_scene_source.h"
#include "runtime/services/runtime_types.h"
#include "platform/ui.h"
#include "runtime/audio/null_audio.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/input/headless_input.h"
#include "runtime/physics/physics_picker.h"
#include "runtime/physics/physics_world.h"
#include "runtime/store/data_dir.h"
#include "runtime/store/sqlite_settings_store.h"

namespace {

using State = std::map<std::string, std::string>;  // key -> "i 5" or "f 0x1p-1"

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kPressEveryFrames = 12;
// Blind kills land in this window after the fork (the first open, the loading screen); the
// others up to kPlayMs after the first commit began (in play and in the shop).
constexpr int kBlindMs = 250;
constexpr int kPlayMs = 400;
// Kills at a commit land this long after its "B" line, at most.
constexpr int kCommitSpreadUs = 600;
// No trial runs longer than this, whatever its plan.
constexpr int kLatestMs = 900;
constexpr std::uintmax_t kStoreFileBound = 4u << 20;

// ----------------------------------------------------------------------------------------
// The player (child process).

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(5);
        done += static_cast<std::size_t>(n);
    }
}

std::string valueText(const bl::SettingsStore::Entry& e) {
    char buf[64];
    if (e.isFloat) {
        std::snprintf(buf, sizeof buf, "f %a", static_cast<double>(e.floatValue));
    } else {
        std::snprintf(buf, sizeof buf, "i %d", e.intValue);
    }
    return buf;
}

std::vector<bl::Button*> pressable(bl::World& world) {
    std::vector<bl::Button*> out;
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        bl::Button* b = o->getComponent<bl::Button>();
        // Quitting would end the player before the kill does.
        if (b && b->interactable && o->name != "Quit_Yes_Button") out.push_back(b);
    }
    return out;
}

// The asset folder is read once, before the first fork, as each player would read it; the
// store is opened by each player itself, after the previous one was killed.
[[noreturn]] void play(const std::string& dataDir, bl::JsonSceneSource& assets, std::uint32_t seed, int report) {
    int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
    }
    std::string error;
    bl::StoreOpenResult opened = bl::SqliteSettingsStore::open(bl::settingsStorePath(dataDir), bl::StoreUse::Game);
    if (!opened.store) _exit(3);
    struct {
        std::string dataDir;
        std::unique_ptr<bl::SqliteSettingsStore> store;
        bl::JsonSceneSource* assets;
    } runData{dataDir, std::move(opened.store), &assets}, *run = &runData;
    std::uint64_t sequence = 0;
    run->store->setCommitObserver([&](const std::vector<bl::SettingsStore::Entry>& changes, bool committed) {
        if (committed) {
            writeAll(report, "C " + std::to_string(sequence) + "\n");
            return;
        }
        std::string line = "B " + std::to_string(++sequence);
        for (const auto& e : changes) line += " " + e.key + " " + valueText(e);
        writeAll(report, line + "\n");
    });
    bl::NullAudio audio;
    bl::StandInServices services(audio, run->dataDir, *run->store);
    bl::World world;
    world.random().seed_(seed);
    world.setSceneSource(run->assets);
    run->assets->install();
    bl::PhysicsWorld physics(world);
    bl::PhysicsPicker picker(physics);
    bl::HeadlessInput input(world, &picker);
    bl::setLogSink([](std::string_view) {});
    if (run->assets->sceneCount() == 0 || !world.loadSceneNow(run->assets->sceneName(0), error)) _exit(4);

    std::mt19937 rng(seed);
    for (std::uint64_t frame = 1;; ++frame) {
        world.step(static_cast<float>(kFrameSeconds));
        if (services.app.quitRequested) _exit(6);
        if (frame % kPressEveryFrames != 0) continue;
        std::vector<bl::Button*> buttons = pressable(world);
        if (buttons.empty()) continue;
        // Half the presses go where a player heading for the next level would press, so levels
        // are won and paid; the rest anywhere, the shop included.
        if (rng() % 2 == 0) {
            auto wanted = std::find_if(buttons.begin(), buttons.end(), [](bl::Button* b) {
                const std::string& n = b->gameObject().name;
                return n == "Play_Button" || n == "Collect_Button" || n == "Skip_Level_Button" || n == "Resume_Button";
            });
            if (wanted != buttons.end()) {
                (*wanted)->click();
                continue;
            }
        }
        buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(rng)]->click();
    }
}

// ----------------------------------------------------------------------------------------
// The trials (parent process).

struct Commit {
    State changes;
    bool acknowledged = false;
};

struct Totals {
    int trials = 0;
    int failures = 0;
    long commits = 0;
    long statesChecked = 0;
    int killedMidCommitKept = 0;
    int killedMidCommitDropped = 0;
    int killedBeforeFirstCommit = 0;
    double firstCommitMs = 0;
    int firstCommitsTimed = 0;
};

int intOf(const State& s, const std::string& key) {
    auto it = s.find(key);
    if (it == s.end() || it->second.rfind("i ", 0) != 0) return 0;
    return std::atoi(it->second.c_str() + 2);
}

bool has(const State& s, const std::string& key) { return s.count(key) != 0; }

// The game's rules over one committed state; empty when they hold, else the broken one.
std::string brokenRule(const State& s) {
    // Slots run 1..10, then 6..10 again, while the shown number keeps counting.
    if (has(s, "GAME_LEVEL") && has(s, "DISPLAY_LVL_NUMBER")) {
        const int shown = intOf(s, "DISPLAY_LVL_NUMBER");
        const int slot = intOf(s, "GAME_LEVEL");
        const int expected = shown <= 10 ? shown : 6 + (shown - 11) % 5;
        if (shown >= 1 && slot != expected) {
            return "level slot " + std::to_string(slot) + " with shown level " + std::to_string(shown);
        }
    }
    if (intOf(s, "TOTAL_DIAMOND") < 0) return "negative balance " + std::to_string(intOf(s, "TOTAL_DIAMOND"));
    if (intOf(s, "FirstTime_SHOP_DEFAULT_Value_NEW") != 0) {
        for (const char* kind : {"BAT", "BALL", "SKIN"}) {
            int owned = 0;
            for (int n = 1; n <= 10; ++n) owned += intOf(s, std::string(kind) + "_" + std::to_string(n) + "_BUY") == 1;
            const int slot = intOf(s, std::string(kind) + "_BUY_SLOT");
            if (owned != slot + 1) {
                return std::string(kind) + ": " + std::to_string(owned) + " owned but " + std::to_string(slot) +
                       " bought";
            }
            const int selected = intOf(s, std::string("PLAYER_SELECTED_") + kind);
            if (intOf(s, std::string(kind) + "_" + std::to_string(selected) + "_BUY") != 1) {
                return std::string(kind) + " " + std::to_string(selected) + " selected but not owned";
            }
        }
    }
    return {};
}

// Rules over one commit: what it changed, given the state before it.
std::string brokenStep(const State& before, const State& changes) {
    auto changed = [&](const char* key) { return changes.count(key) != 0; };
    if (changed("DISPLAY_LVL_NUMBER") != changed("GAME_LEVEL") && intOf(before, "DISPLAY_LVL_NUMBER") >= 1 &&
        intOf(before, "GAME_LEVEL") >= 1) {
        return "the level slot and the shown level were committed apart";
    }
    return {};
}

void applyChanges(State& s, const State& changes) {
    for (const auto& [k, v] : changes) s[k] = v;
}

std::string describe(const State& s) {
    std::string out;
    for (const auto& [k, v] : s) out += " " + k + "=" + v;
    return out;
}

std::optional<std::vector<Commit>> parse(const std::string& text, std::string& fault) {
    std::vector<Commit> commits;
    std::istringstream in(text);
    std::string line;
    // Only whole lines count: the kill may cut the last one short, and a "B" line is written
    // whole before its commit is made final.
    std::size_t complete = text.rfind('\n');
    std::size_t consumed = 0;
    while (complete != std::string::npos && consumed <= complete && std::getline(in, line)) {
        consumed += line.size() + 1;
        std::istringstream words(line);
        std::string tag;
        std::uint64_t seq = 0;
        words >> tag >> seq;
        if (tag == "B") {
            if (seq != commits.size() + 1 || (!commits.empty() && !commits.back().acknowledged)) {
                fault = "commit " + std::to_string(seq) + " began out of order";
                return std::nullopt;
            }
            Commit c;
            std::string key, kind, value;
            while (words >> key >> kind >> value) c.changes[key] = kind + " " + value;
            commits.push_back(std::move(c));
        } else if (tag == "C") {
            if (commits.empty() || seq != commits.size() || commits.back().acknowledged) {
                fault = "commit " + std::to_string(seq) + " acknowledged out of order";
                return std::nullopt;
            }
            commits.back().acknowledged = true;
        } else {
            fault = "unreadable report line: " + line;
            return std::nullopt;
        }
    }
    return commits;
}

std::optional<State> storedState(const std::string& path, std::string& fault) {
    if (std::filesystem::exists(path)) {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + path + "?mode=ro";
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            fault = "cannot open for the integrity check: " + std::string(sqlite3_errmsg(db));
            sqlite3_close(db);
            return std::nullopt;
        }
        std::string verdict;
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                return 0;
            },
            &verdict, nullptr);
        sqlite3_close(db);
        if (verdict != "ok") {
            fault = "integrity check: " + verdict;
            return std::nullopt;
        }
    }
    bl::StoreOpenResult opened = bl::SqliteSettingsStore::open(path, bl::StoreUse::Read);
    if (!opened.store) {
        fault = opened.error;
        return std::nullopt;
    }
    State s;
    for (const auto& e : opened.store->entries()) s[e.key] = valueText(e);
    return s;
}

// How a trial picks its moment: blind, often inside the first open and the loading screen; a
// while after the first commit began; or the instant a given commit begins, so the kill lands
// inside that commit or just after it.
struct KillPlan {
    enum Kind { Blind, AfterFirstCommit, AtCommit } kind = Blind;
    int delayMs = 0;
    int delayUs = 0;
    std::size_t commit = 0;
};

std::size_t beginLines(const std::string& text) {
    std::size_t n = text.rfind("B ", 0) == 0 ? 1 : 0;
    for (std::size_t at = text.find("\nB "); at != std::string::npos; at = text.find("\nB ", at + 1)) ++n;
    return n;
}

// Reads what the player reports until the plan says kill, then kills it and reads the rest.
std::string runUntilKilled(pid_t pid, int fd, const KillPlan& plan, int& status, double& firstCommitMs) {
    using Clock = std::chrono::steady_clock;
    std::string text;
    char buf[8192];
    const auto started = Clock::now();
    std::optional<Clock::time_point> deadline;
    if (plan.kind == KillPlan::Blind) deadline = started + std::chrono::milliseconds(plan.delayMs);
    // A player that never gets as far as the plan is killed all the same.
    const auto latest = started + std::chrono::milliseconds(kLatestMs);
    for (;;) {
        const auto now = Clock::now();
        const auto until = std::min(deadline.value_or(latest), latest);
        if (now >= until) break;
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        if (::poll(&p, 1, static_cast<int>(left) + 1) <= 0) continue;
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;  // the player ended by itself
        text.append(buf, static_cast<std::size_t>(n));
        const std::size_t begun = beginLines(text);
        if (begun >= 1 && firstCommitMs < 0) {
            firstCommitMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        }
        if (plan.kind == KillPlan::AtCommit && begun >= plan.commit) {
            // Spread over the commit itself: its writes, its sync, its report.
            std::this_thread::sleep_for(std::chrono::microseconds(plan.delayUs));
            break;
        }
        if (plan.kind == KillPlan::AfterFirstCommit && begun >= 1 && !deadline) {
            deadline = Clock::now() + std::chrono::milliseconds(plan.delayMs);
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    return text;
}

bool trial(int index, const std::string& dir, bl::JsonSceneSource& assets, std::mt19937& rng, State& known,
           Totals& totals) {
    const std::string path = bl::settingsStorePath(dir);
    auto fail = [&](const std::string& what) {
        std::cerr << "crash_trials: trial " << index << ": " << what << '\n';
        ++totals.failures;
        return false;
    };
    int fds[2];
    if (::pipe(fds) != 0) return fail("pipe failed");
    const std::uint32_t seed = rng();
    KillPlan plan;
    switch (index % 5) {
        case 0: plan.kind = KillPlan::Blind; plan.delayMs = std::uniform_int_distribution<int>(0, kBlindMs)(rng); break;
        case 1:
        case 2:
            plan.kind = KillPlan::AtCommit;
            plan.commit = std::uniform_int_distribution<std::size_t>(1, 8)(rng);
            plan.delayUs = std::uniform_int_distribution<int>(0, kCommitSpreadUs)(rng);
            break;
        default: plan.kind = KillPlan::AfterFirstCommit; plan.delayMs = std::uniform_int_distribution<int>(0, kPlayMs)(rng);
    }
    std::cout.flush();
    std::cerr.flush();
    pid_t pid = ::fork();
    if (pid < 0) return fail("fork failed");
    if (pid == 0) {
        ::close(fds[0]);
        play(dir, assets, seed, fds[1]);
    }
    ::close(fds[1]);
    int status = 0;
    double firstCommitMs = -1;
    const std::string text =
        runUntilKilled(pid, fds[0], plan, status, firstCommitMs);
    if (firstCommitMs >= 0) {
        totals.firstCommitMs += firstCommitMs;
        ++totals.firstCommitsTimed;
    }
    ::close(fds[0]);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
        return fail("the player stopped by itself (status " + std::to_string(status) + ")");
    }

    std::string fault;
    std::optional<std::vector<Commit>> commits = parse(text, fault);
    if (!commits) return fail(fault);
    // Every committed state, each checked against the rules.
    State acked = known;
    for (std::size_t i = 0; i < commits->size(); ++i) {
        const Commit& c = (*commits)[i];
        if (std::string broken = brokenStep(acked, c.changes); !broken.empty()) {
            return fail("commit " + std::to_string(i + 1) + ": " + broken + ":" + describe(c.changes));
        }
        State next = acked;
        applyChanges(next, c.changes);
        if (std::string broken = brokenRule(next); !broken.empty()) {
            return fail("commit " + std::to_string(i + 1) + " leaves " + broken);
        }
        ++totals.statesChecked;
        if (!c.acknowledged) break;
        acked = std::move(next);
        ++totals.commits;
    }
    std::optional<State> stored = storedState(path, fault);
    if (!stored) return fail(fault);
    if (std::string broken = brokenRule(*stored); !broken.empty()) return fail("the store holds " + broken);
    ++totals.statesChecked;

    const bool midCommit = !commits->empty() && !commits->back().acknowledged;
    if (*stored == acked) {
        if (midCommit) ++totals.killedMidCommitDropped;
    } else if (midCommit && [&] {
                   State next = acked;
                   applyChanges(next, commits->back().changes);
                   return *stored == next;
               }()) {
        ++totals.killedMidCommitKept;
    } else {
        return fail("the store is neither the acknowledged state nor the one being committed\n  acknowledged:" +
                    describe(acked) + "\n  stored:" + describe(*stored));
    }
    if (commits->empty()) ++totals.killedBeforeFirstCommit;
    known = std::move(*stored);

    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".damaged-") != std::string::npos || name.find(".orphan-") != std::string::npos) {
            return fail("a store file was kept aside: " + name);
        }
        if (e.is_regular_file() && e.file_size() > kStoreFileBound) {
            return fail(name + " grew to " + std::to_string(e.file_size()) + " bytes");
        }
    }
    return true;
}

}  // namespace

// One lane: its own store folder and its own run of trials, one after another.
int runLane(int lane, int trials, std::uint32_t seed, bool keepDir, bl::JsonSceneSource& assets) {
    std::string dir = (std::filesystem::temp_directory_path() / "brainlane-crash-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
        std::cerr << "crash_trials: cannot make a temporary folder\n";
        return 1;
    }
    std::mt19937 rng(seed);
    State known;
    Totals totals;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 1; i <= trials && totals.failures == 0; ++i) {
        ++totals.trials;
        trial(i, dir, assets, rng, known, totals);
    }
    // The next start clears what a killed first write left.
    {
        bl::StoreOpenResult last = bl::SqliteSettingsStore::open(bl::settingsStorePath(dir), bl::StoreUse::Game);
        if (!last.store) {
            std::cerr << "crash_trials: the final open was refused: " << last.error << '\n';
            ++totals.failures;
        }
    }
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".new-") != std::string::npos) {
            std::cerr << "crash_trials: a temporary file outlived the next open: " << name << '\n';
            ++totals.failures;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "crash_trials: lane %d: %d trials in %.1f s, %ld acknowledged commits and %ld states checked; killed mid-commit %d "
        "times (%d kept, %d dropped), before any commit %d times; first commit %.0f ms after the start on average; "
        "reached shown level %d with %d diamonds; %d failures\n",
        lane, totals.trials, seconds, totals.commits, totals.statesChecked,
        totals.killedMidCommitKept + totals.killedMidCommitDropped, totals.killedMidCommitKept,
        totals.killedMidCommitDropped, totals.killedBeforeFirstCommit,
        totals.firstCommitsTimed ? totals.firstCommitMs / totals.firstCommitsTimed : 0.0, intOf(known, "DISPLAY_LVL_NUMBER"),
        intOf(known, "TOTAL_DIAMOND"), totals.failures);
    if (keepDir) {
        std::printf("crash_trials: lane %d: the store is kept in %s\n", lane, dir.c_str());
    } else {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::fflush(stdout);
    return totals.failures == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    int trials = 300;
    int lanes = 2;
    std::uint32_t seed = 20261224;
    bool keepDir = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--trials" || arg == "--seed" || arg == "--lanes") && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long v = std::strtoul(argv[++i], &end, 10);
            if (*end != '\0' || v == 0 || v > 100000000ul) {
                std::cerr << "crash_trials: " << arg << " wants a whole number from 1, got \"" << argv[i] << "\"\n";
                return 2;
            }
            if (arg == "--trials") {
                trials = static_cast<int>(v);
            } else if (arg == "--lanes") {
                lanes = static_cast<int>(std::min(v, 64ul));
            } else {
                seed = static_cast<std::uint32_t>(v);
            }
        } else if (arg == "--keep-dir") {
            keepDir = true;
        } else {
            std::cerr << "crash_trials: unknown argument \"" << arg
                      << "\" (usage: crash_trials [--trials N] [--lanes N] [--seed S] [--keep-dir])\n";
            return 2;
        }
    }
    bl::registerRuntimeTypes();
    bl::registerGameTypes();
    bl::SceneSourceOpenResult assets = bl::JsonSceneSource::open(BRAINLANE_ASSET_DIR);
    if (!assets.source) {
        std::cerr << "crash_trials: " << assets.error << '\n';
        return 1;
    }
    lanes = std::min(lanes, trials);
    if (lanes == 1) return runLane(1, trials, seed, keepDir, *assets.source);
    std::vector<pid_t> running;
    for (int lane = 1; lane <= lanes; ++lane) {
        const int share = trials / lanes + (lane <= trials % lanes ? 1 : 0);
        std::fflush(stdout);
        pid_t pid = ::fork();
        if (pid < 0) {
            std::cerr << "crash_trials: fork failed\n";
            return 1;
        }
        if (pid == 0) _exit(runLane(lane, share, seed + static_cast<std::uint32_t>(lane) * 7919u, keepDir, *assets.source));
        running.push_back(pid);
    }
    int failed = 0;
    for (pid_t pid : running) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
