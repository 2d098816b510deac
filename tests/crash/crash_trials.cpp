// Kill -9 trials of the whole game against its settings store. Each trial forks a player: the
// shipped game, headless, on the store in one folder, with an ad network that always has a video
// and pays it. It steps a coarse fixed frame without sleeping, settles each race by script (the
// match's win or loss, after gates with a drawn number), and presses its buttons mostly where a
// player heading on would (collect, video bonus, skip, the shop's buy and free buttons), the
// rest at random. The player reports on a pipe where it is ("S"), and every commit twice:
// before it is made final ("E" with its account of the frame, then "B" with the keys it
// carries) and once it is durable ("C"). The account is what the screen showed: each fly-in's
// "+N" and the shop's price of each item that became owned. At a random moment, mostly drawn
// from the first commit on, the trial kills the player with SIGKILL, then reopens the store and
// checks:
//   - PRAGMA integrity_check is "ok", and the store opens without being refused;
//   - the store holds exactly the last acknowledged state, or the one after it when the kill
//     came between "B" and "C": no acknowledged write lost, no half commit, nothing unasked;
//   - every state the player committed keeps the game's rules: the shown level and the level
//     slot move together, each category's purchase count matches what is owned, the selected
//     items are owned, and the balance is never negative;
//   - every commit moves the balance by exactly what its frame granted less what it charged,
//     so a reward shown is stored with it and an owned item was paid for in the same commit;
//   - a cleared video request carries its payment in the same commit (free diamonds, the
//     bonus's fly-in, the skip's level advance), unless its level had already been collected
//     or moved on, or was not there to pay it;
//   - nothing was kept aside as damaged; the store's files stay small;
//   - each player finds the store free although the one before it was killed holding it (the
//     writer lock dies with its process), and in every fourth trial a second copy started
//     beside the player finds the store held, reads it and saves nothing (its writes would
//     show as a state the player never acknowledged).
// Progress carries over from trial to trial, so later trials play later levels and shop with
// what earlier ones earned. Trials run in lanes, each on its own store, side by side; each lane
// prints its kills by phase and the invariants it checked.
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
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "app/run_services.h"
#include "game/level/play_area.h"
#include "game/race/level_manager.h"
#include "game/race/ui_manager.h"
#include "game/register_types.h"
#include "game/shop/purchase_script.h"
#include "platform/core/scene.h"
#include "platform/ui.h"
#include "runtime/audio/null/null_audio.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/input/physics_picker.h"
#include "runtime/input/scripted/headless_input.h"
#include "runtime/physics/physics_world.h"
#include "runtime/scene/json_scene_source.h"
#include "runtime/services/ad_network_settings.h"
#include "runtime/services/runtime_types.h"
#include "runtime/store/data_dir.h"
#include "runtime/store/sqlite_settings_store.h"

namespace {

using State = std::map<std::string, std::string>;  // key -> "i 5" or "f 0x1p-1"

// A coarse fixed step: the player's game time runs several times faster than the machine's
// under the sanitizers, so a trial's short life covers levels, rewards and the shop.
constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr int kPressEveryFrames = 6;
// A race is decided this long after it starts, as a win (most often) or a loss.
constexpr int kRaceFrames = 15;
// Blind kills land in this window after the fork (the first open, the loading screen); the
// others up to kPlayMs after the first commit began (in play and in the shop).
constexpr int kBlindMs = 250;
constexpr int kPlayMs = 700;
// Kills at a commit land this long after its "B" line, at most.
constexpr int kCommitSpreadUs = 600;
constexpr std::size_t kLastPlannedCommit = 40;
// No trial runs longer than this, whatever its plan.
constexpr int kLatestMs = 3000;
constexpr std::uintmax_t kStoreFileBound = 4u << 20;
constexpr int kFreeDiamonds = 500;
// Every this many trials a second copy of the game plays on the same store alongside.
constexpr int kSecondCopyEvery = 4;
constexpr int kLockOutlivedItsHolder = 7;
constexpr int kSecondCopyWrote = 8;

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

bool shown(const bl::Ref<bl::GameObject>& o) {
    return o && o->activeInHierarchy();
}

// Where the player is, as the trials count kills.
enum class Phase { Loading, Home, Shop, Race, WinDialog, FlyIn, FailDialog, Count };
const char* const kPhaseNames[] = {"loading",    "home",   "shop",       "race",
                                   "win dialog", "fly-in", "fail dialog"};

// What the player saw the game grant and charge, kept for the commit that follows. The game's
// own code pays; this is the account a player would keep of the screen: each fly-in's "+N",
// and each item that became owned at the price the shop asked for it.
struct Ledger {
    long rewards = 0;
    long prices = 0;
    int flyIns = 0;
};

struct Watch {
    bl::Ref<bl::Text> flyInLabel;       // emptied once read, so each fly-in's "+N" is read once
    int flyInFrames = 0;                // frames left of the last fly-in
    bl::Ref<bl::playArea> level;        // the level scene the flags below belong to
    bl::Ref<bl::GameObject> shopClose;  // shown while the shop is open
    bool collected = false;             // this level's win reward was already shown flying in
    bool advanced = false;              // this level already moved the saved level on
    bool wasFree = false;               // a free unlock was running after the last frame
    std::vector<int> prices[3];         // bat, ball, skin, as the shop asks
    State committed;                    // as the player last committed it
    Ledger ledger;
};

const char* const kKinds[] = {"BAT", "BALL", "SKIN"};

void watchLevel(Watch& w) {
    bl::playArea* level = bl::playArea::instance.get();
    if (level != w.level.get()) {
        w.level = level;
        w.collected = w.advanced = false;
        bl::GameObject* flyIn = level ? level->Diamond_Anim_Obj_Home_SC.get() : nullptr;
        w.flyInLabel = flyIn ? flyIn->getComponentInChildren<bl::Text>(true) : nullptr;
        if (w.flyInLabel) w.flyInLabel->text.clear();
        w.shopClose = nullptr;
        for (const auto& o : bl::World::current()->objects())
            if (o->name == "BT_Close_Shop") w.shopClose = o.get();
    }
}

// Inside the commit's frame end: what this frame granted and charged, read off the screen.
struct Flags {
    bool collected, advanced, inLevel;
};
Flags account(Watch& w, const std::vector<bl::SettingsStore::Entry>& changes) {
    // A skip reloads the level in the frame it pays; the flags are those of the level it left.
    Flags before{w.collected, w.advanced, static_cast<bool>(w.level)};
    watchLevel(w);
    if (bl::Text* label = w.flyInLabel.get()) {
        if (!label->text.empty()) {
            if (label->text.size() > 1) w.ledger.rewards += std::atol(label->text.c_str() + 1);
            label->text.clear();
            ++w.ledger.flyIns;
            w.flyInFrames = static_cast<int>(1.2 / kFrameSeconds);
            const bl::UIManager* ui = bl::UIManager::instance.get();
            if (ui && shown(ui->LevelWin_Obj)) w.collected = true;
        }
    }
    for (const auto& e : changes) {
        for (int k = 0; k < 3; ++k) {
            const std::string prefix = std::string(kKinds[k]) + "_";
            if (e.key.rfind(prefix, 0) != 0 || e.key.size() < prefix.size() + 5 ||
                e.key.compare(e.key.size() - 4, 4, "_BUY") != 0 || e.isFloat || e.intValue != 1)
                continue;
            auto was = w.committed.find(e.key);
            if (was == w.committed.end() || was->second != "i 0") continue;  // first-time defaults
            if (w.wasFree) continue;
            const int item = std::atoi(e.key.c_str() + prefix.size());
            auto slot = w.committed.find(std::string(kKinds[k]) + "_BUY_SLOT");
            const int at =
                k == 2 ? item - 1
                       : (slot == w.committed.end() ? 0 : std::atoi(slot->second.c_str() + 2));
            if (at >= 0 && at < static_cast<int>(w.prices[k].size()))
                w.ledger.prices += w.prices[k][static_cast<std::size_t>(at)];
        }
        if (e.key == "GAME_LEVEL") w.advanced = true;
    }
    return before;
}

// After each frame: the shop's prices and its free flag, and where the player is.
Phase look(Watch& w) {
    watchLevel(w);
    for (bl::Purchase_Script* shop : bl::FindObjectsOfType<bl::Purchase_Script>()) {
        w.wasFree = shop->Free_Unlock;
        w.prices[0] = shop->BuyPrice_Value_BAT;
        w.prices[1] = shop->BuyPrice_Value_BALL;
        w.prices[2] = shop->BuyPrice_Value_SKIN;
    }
    const bool flying = w.flyInFrames > 0 && --w.flyInFrames > 0;
    if (shown(w.shopClose)) return Phase::Shop;
    if (flying) return Phase::FlyIn;
    const bl::UIManager* ui = bl::UIManager::instance.get();
    if (!w.level || !ui) return Phase::Loading;
    if (shown(ui->LevelWin_Obj)) {
        w.advanced = true;
        return Phase::WinDialog;
    }
    if (shown(ui->restartButton)) return Phase::FailDialog;
    if (shown(ui->Gameplay_Obj)) return Phase::Race;
    return Phase::Home;
}

// The asset folder is read once, before the first fork, as each player would read it; the
// store is opened by each player itself, after the previous one was killed.
// A second copy plays on the same store at the same time: it must find the store held, read
// it and save nothing, which the check of the first player's acknowledged state then proves.
[[noreturn]] void play(const std::string& dataDir, bl::JsonSceneSource& assets, std::uint32_t seed,
                       int report, bool secondCopy = false) {
    int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
    }
    // Every video is on offer and pays, soon after it is asked for.
    bl::AdNetworkOverride ads;
    ads.latency = 0.1f;
    ads.fill = 1.0f;
    ads.failures = 0.0f;
    ads.cooldown = 0.0f;
    ads.seed = seed;
    bl::setAdNetworkOverride(ads);
    std::string error;
    bl::StoreOpenResult opened =
        bl::SqliteSettingsStore::open(bl::settingsStorePath(dataDir), bl::StoreUse::Game);
    if (!opened.store) _exit(3);
    // The previous player was killed: its lock went with it. A second copy finds it held.
    if (opened.store->detached() != secondCopy)
        _exit(secondCopy ? kSecondCopyWrote : kLockOutlivedItsHolder);
    struct {
        std::string dataDir;
        std::unique_ptr<bl::SqliteSettingsStore> store;
        bl::JsonSceneSource* assets;
    } runData{dataDir, std::move(opened.store), &assets}, *run = &runData;
    Watch watch;
    for (const auto& e : run->store->entries()) watch.committed[e.key] = valueText(e);
    std::uint64_t sequence = 0;
    run->store->setCommitObserver([&](const std::vector<bl::SettingsStore::Entry>& changes,
                                      bool committed) {
        if (committed) {
            writeAll(report, "C " + std::to_string(sequence) + "\n");
            return;
        }
        const Flags f = account(watch, changes);
        const Ledger& l = watch.ledger;
        std::string line = "E " + std::to_string(l.rewards) + " " + std::to_string(l.prices) + " " +
                           std::to_string(l.flyIns) + " " + (f.collected ? "1" : "0") + " " +
                           (f.advanced ? "1" : "0") + " " + (f.inLevel ? "1" : "0") + "\n";
        watch.ledger = Ledger{};
        line += "B " + std::to_string(++sequence);
        for (const auto& e : changes) {
            line += " " + e.key + " " + valueText(e);
            watch.committed[e.key] = valueText(e);
        }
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
    if (run->assets->sceneCount() == 0 || !world.loadSceneNow(run->assets->sceneName(0), error))
        _exit(4);

    std::mt19937 rng(seed);
    Phase phase = Phase::Count;
    int raceFrames = 0;
    for (std::uint64_t frame = 1;; ++frame) {
        world.step(static_cast<float>(kFrameSeconds));
        if (services.app.quitRequested) _exit(6);
        const Phase now = look(watch);
        if (now != phase) {
            phase = now;
            writeAll(report, "S " + std::to_string(static_cast<int>(phase)) + "\n");
        }
        // The race is settled by script, as the runner reaching the end or falling behind
        // would settle it: the gates' numbers, then the match's win or loss.
        raceFrames = phase == Phase::Race ? raceFrames + 1 : 0;
        if (raceFrames == kRaceFrames) {
            bl::LevelManager* match = bl::FindObjectOfType<bl::LevelManager>();
            if (match && watch.level) {
                if (rng() % 4 != 0) {
                    watch.level->NUMBER = {static_cast<int>(rng() % 40) + 1};
                    match->OnWin();
                } else {
                    match->OnLose();
                }
            }
        }
        if (frame % kPressEveryFrames != 0) continue;
        std::vector<bl::Button*> buttons = pressable(world);
        if (buttons.empty()) continue;
        // Most presses go where a player heading for the next level would press, so levels
        // are won and paid, videos watched and levels skipped; the rest anywhere, the shop
        // included.
        if (rng() % 3 != 0) {
            static const std::vector<std::string> ahead = {
                "Play_Button",   "Collect_Button", "Video_2X_Button",  "Skip_Level_Button",
                "Resume_Button", "Buy_BTN",        "Free_Diamond_BTN", "Free_Unlock_BTN",
                "BT_Close_Shop", "Shop_Button",    "BT_Bats",          "BT_Balls",
                "BT_Skins",      "C_NextBT"};
            std::vector<bl::Button*> wanted;
            for (bl::Button* b : buttons)
                if (std::find(ahead.begin(), ahead.end(), b->gameObject().name) != ahead.end())
                    wanted.push_back(b);
            if (!wanted.empty()) {
                wanted[std::uniform_int_distribution<std::size_t>(0, wanted.size() - 1)(rng)]
                    ->click();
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
    // The player's account of the frame ("E" line): diamonds granted and charged, fly-ins
    // shown, and whether the level had already been collected or moved on, or was not there.
    long rewards = 0, prices = 0;
    int flyIns = 0;
    bool collected = false, advanced = false, inLevel = false;
};

// What one trial's report holds: the commits, and the phase the player was last in.
struct Report {
    std::vector<Commit> commits;
    int phase = -1;
};

struct Totals {
    int trials = 0;
    int failures = 0;
    long commits = 0;
    long statesChecked = 0;
    int killedMidCommitKept = 0;
    int killedMidCommitDropped = 0;
    int killedBeforeFirstCommit = 0;
    long invariants = 0;
    long rewardsPaid = 0, pricesPaid = 0, requestsCleared = 0, levelsAdvanced = 0;
    int killsByPhase[static_cast<int>(Phase::Count)] = {};
    int reachedLevel = 0;
    double seconds = 0;
    double firstCommitMs = 0;
    int firstCommitsTimed = 0;
    int secondCopies = 0;
};

int intOf(const State& s, const std::string& key) {
    auto it = s.find(key);
    if (it == s.end() || it->second.rfind("i ", 0) != 0) return 0;
    return std::atoi(it->second.c_str() + 2);
}

bool has(const State& s, const std::string& key) {
    return s.count(key) != 0;
}

// The game's rules over one committed state; empty when they hold, else the broken one.
std::string brokenRule(const State& s, Totals& totals) {
    // Slots run 1..10, then 6..10 again, while the shown number keeps counting.
    ++totals.invariants;
    if (has(s, "GAME_LEVEL") && has(s, "DISPLAY_LVL_NUMBER")) {
        const int shown = intOf(s, "DISPLAY_LVL_NUMBER");
        const int slot = intOf(s, "GAME_LEVEL");
        const int expected = shown <= 10 ? shown : 6 + (shown - 11) % 5;
        if (shown >= 1 && slot != expected) {
            return "level slot " + std::to_string(slot) + " with shown level " +
                   std::to_string(shown);
        }
    }
    if (intOf(s, "TOTAL_DIAMOND") < 0)
        return "negative balance " + std::to_string(intOf(s, "TOTAL_DIAMOND"));
    if (intOf(s, "FirstTime_SHOP_DEFAULT_Value_NEW") != 0) {
        for (const char* kind : {"BAT", "BALL", "SKIN"}) {
            totals.invariants += 2;
            int owned = 0;
            for (int n = 1; n <= 10; ++n)
                owned += intOf(s, std::string(kind) + "_" + std::to_string(n) + "_BUY") == 1;
            const int slot = intOf(s, std::string(kind) + "_BUY_SLOT");
            if (owned != slot + 1) {
                return std::string(kind) + ": " + std::to_string(owned) + " owned but " +
                       std::to_string(slot) + " bought";
            }
            const int selected = intOf(s, std::string("PLAYER_SELECTED_") + kind);
            if (intOf(s, std::string(kind) + "_" + std::to_string(selected) + "_BUY") != 1) {
                return std::string(kind) + " " + std::to_string(selected) +
                       " selected but not owned";
            }
        }
    }
    return {};
}

// Rules over one commit: what it changed, given the state before it, and the player's account
// of the same frame.
std::string brokenStep(const State& before, const Commit& c, Totals& totals) {
    const State& changes = c.changes;
    auto changed = [&](const char* key) { return changes.count(key) != 0; };
    ++totals.invariants;
    if (changed("DISPLAY_LVL_NUMBER") != changed("GAME_LEVEL") &&
        intOf(before, "DISPLAY_LVL_NUMBER") >= 1 && intOf(before, "GAME_LEVEL") >= 1) {
        return "the level slot and the shown level were committed apart";
    }
    // The balance moves by what the player saw granted less what the shop asked, in the very
    // commit that grants or buys (the first-time defaults set the start balance).
    if (!changed("FirstTime_SHOP_DEFAULT_Value_NEW")) {
        ++totals.invariants;
        const long after = intOf(changed("TOTAL_DIAMOND") ? changes : before, "TOTAL_DIAMOND");
        const long moved = after - intOf(before, "TOTAL_DIAMOND");
        if (moved != c.rewards - c.prices) {
            return "the balance moved by " + std::to_string(moved) + " in a frame that granted " +
                   std::to_string(c.rewards) + " and charged " + std::to_string(c.prices);
        }
    }
    // A cleared video request carries what it asked for, unless the level had nothing left to
    // give it (already collected or moved on) or was not there.
    const int request = intOf(before, "REWARD_ADS_CALL");
    if (request != 0 && changed("REWARD_ADS_CALL") && intOf(changes, "REWARD_ADS_CALL") == 0 &&
        c.inLevel) {
        ++totals.invariants;
        ++totals.requestsCleared;
        if (request == 1 && c.rewards < kFreeDiamonds)
            return "the free-diamond request was cleared unpaid";
        if (request == 3 && c.flyIns == 0 && !c.collected)
            return "the video bonus request was cleared unpaid";
        if (request == 6 && !changed("GAME_LEVEL") && !c.advanced)
            return "the skip request was cleared without a skip";
    }
    totals.rewardsPaid += c.rewards;
    totals.pricesPaid += c.prices;
    if (changed("GAME_LEVEL") && intOf(before, "GAME_LEVEL") >= 1) ++totals.levelsAdvanced;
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

std::optional<Report> parse(const std::string& text, std::string& fault) {
    Report report;
    std::vector<Commit>& commits = report.commits;
    std::optional<Commit> account;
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
        if (line.rfind("E ", 0) == 0 || line.rfind("S ", 0) == 0) {
            words >> tag;
            if (tag == "S") {
                words >> report.phase;
                continue;
            }
            Commit c;
            int collected = 0, advanced = 0, inLevel = 0;
            if (!(words >> c.rewards >> c.prices >> c.flyIns >> collected >> advanced >> inLevel)) {
                fault = "unreadable report line: " + line;
                return std::nullopt;
            }
            c.collected = collected != 0;
            c.advanced = advanced != 0;
            c.inLevel = inLevel != 0;
            account = c;
            continue;
        }
        words >> tag >> seq;
        if (tag == "B") {
            if (seq != commits.size() + 1 || (!commits.empty() && !commits.back().acknowledged)) {
                fault = "commit " + std::to_string(seq) + " began out of order";
                return std::nullopt;
            }
            if (!account) {
                fault = "commit " + std::to_string(seq) + " came without its account";
                return std::nullopt;
            }
            Commit c = *account;
            account.reset();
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
    return report;
}

std::optional<State> storedState(const std::string& path, std::string& fault) {
    if (std::filesystem::exists(path)) {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + path + "?mode=ro";
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK) {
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
    for (std::size_t at = text.find("\nB "); at != std::string::npos;
         at = text.find("\nB ", at + 1))
        ++n;
    return n;
}

// Reads what the player reports until the plan says kill, then kills it and reads the rest.
std::string runUntilKilled(pid_t pid, int fd, const KillPlan& plan, int& status,
                           double& firstCommitMs, const std::function<void()>& onFirstCommit) {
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
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        if (::poll(&p, 1, static_cast<int>(left) + 1) <= 0) continue;
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;  // the player ended by itself
        text.append(buf, static_cast<std::size_t>(n));
        const std::size_t begun = beginLines(text);
        if (begun >= 1 && firstCommitMs < 0) {
            firstCommitMs =
                std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            if (onFirstCommit) onFirstCommit();
        }
        if (plan.kind == KillPlan::AtCommit && begun >= plan.commit) {
            // Spread over the commit itself: its writes, its sync, its report.
            std::this_thread::sleep_for(std::chrono::microseconds(plan.delayUs));
            break;
        }
        // Kill moments are drawn from the first commit on, where the writes are; a player that
        // never reaches its commit is killed as late as the others.
        if (plan.kind != KillPlan::Blind && begun >= 1 && !deadline) {
            deadline = Clock::now() + std::chrono::milliseconds(
                                          plan.kind == KillPlan::AtCommit ? kPlayMs : plan.delayMs);
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    return text;
}

bool trial(int index, const std::string& dir, bl::JsonSceneSource& assets, std::mt19937& rng,
           State& known, Totals& totals) {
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
        case 0:
            plan.kind = KillPlan::Blind;
            plan.delayMs = std::uniform_int_distribution<int>(0, kBlindMs)(rng);
            break;
        case 1:
        case 2:
            plan.kind = KillPlan::AtCommit;
            plan.commit = std::uniform_int_distribution<std::size_t>(1, kLastPlannedCommit)(rng);
            plan.delayUs = std::uniform_int_distribution<int>(0, kCommitSpreadUs)(rng);
            break;
        default:
            plan.kind = KillPlan::AfterFirstCommit;
            plan.delayMs = std::uniform_int_distribution<int>(0, kPlayMs)(rng);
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
    // The second copy starts once the first holds the store and is saving.
    pid_t second = -1;
    auto startSecondCopy = [&] {
        if (index % kSecondCopyEvery != 0) return;
        std::cout.flush();
        std::cerr.flush();
        second = ::fork();
        if (second == 0) {
            ::close(fds[0]);
            play(dir, assets, seed + 1, ::open("/dev/null", O_WRONLY), true);
        }
    };
    const std::string text =
        runUntilKilled(pid, fds[0], plan, status, firstCommitMs, startSecondCopy);
    if (second > 0) {
        int secondStatus = 0;
        const bool ended = ::waitpid(second, &secondStatus, WNOHANG) == second;
        if (!ended) {
            ::kill(second, SIGKILL);
            ::waitpid(second, &secondStatus, 0);
        }
        ++totals.secondCopies;
        if (ended && WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == kSecondCopyWrote) {
            ::close(fds[0]);
            return fail("a second copy of the game was given the store to write");
        }
        if (ended) {
            ::close(fds[0]);
            return fail("the second copy stopped by itself (status " +
                        std::to_string(secondStatus) + ")");
        }
    }
    if (firstCommitMs >= 0) {
        totals.firstCommitMs += firstCommitMs;
        ++totals.firstCommitsTimed;
    }
    ::close(fds[0]);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kLockOutlivedItsHolder) {
        return fail("the store was still held after its holder was killed");
    }
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
        return fail("the player stopped by itself (status " + std::to_string(status) + ")");
    }

    std::string fault;
    std::optional<Report> report = parse(text, fault);
    if (!report) return fail(fault);
    const std::vector<Commit>* commits = &report->commits;
    // Every committed state, each checked against the rules.
    State acked = known;
    for (std::size_t i = 0; i < commits->size(); ++i) {
        const Commit& c = (*commits)[i];
        if (std::string broken = brokenStep(acked, c, totals); !broken.empty()) {
            return fail("commit " + std::to_string(i + 1) + ": " + broken + ":" +
                        describe(c.changes));
        }
        State next = acked;
        applyChanges(next, c.changes);
        if (std::string broken = brokenRule(next, totals); !broken.empty()) {
            return fail("commit " + std::to_string(i + 1) + " leaves " + broken);
        }
        ++totals.statesChecked;
        if (!c.acknowledged) break;
        acked = std::move(next);
        ++totals.commits;
    }
    std::optional<State> stored = storedState(path, fault);
    if (!stored) return fail(fault);
    if (std::string broken = brokenRule(*stored, totals); !broken.empty())
        return fail("the store holds " + broken);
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
        return fail(
            "the store is neither the acknowledged state nor the one being committed\n  "
            "acknowledged:" +
            describe(acked) + "\n  stored:" + describe(*stored));
    }
    if (commits->empty()) {
        ++totals.killedBeforeFirstCommit;
    } else if (report->phase >= 0 && report->phase < static_cast<int>(Phase::Count)) {
        ++totals.killsByPhase[report->phase];
    }
    known = std::move(*stored);

    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".damaged-") != std::string::npos ||
            name.find(".orphan-") != std::string::npos) {
            return fail("a store file was kept aside: " + name);
        }
        if (e.is_regular_file() && e.file_size() > kStoreFileBound) {
            return fail(name + " grew to " + std::to_string(e.file_size()) + " bytes");
        }
    }
    return true;
}

}  // namespace

void printTotals(const std::string& who, const Totals& totals) {
    std::string phases = "before any commit " + std::to_string(totals.killedBeforeFirstCommit);
    for (int ph = 0; ph < static_cast<int>(Phase::Count); ++ph)
        phases +=
            std::string(", ") + kPhaseNames[ph] + " " + std::to_string(totals.killsByPhase[ph]);
    std::printf(
        "crash_trials: %s: %d trials in %.1f s, %ld acknowledged commits, %ld states and %ld "
        "invariants checked; "
        "kills by phase: %s; killed mid-commit %d times (%d kept, %d dropped); first commit %.0f "
        "ms after the start on "
        "average; %ld levels advanced, %ld video requests settled, %ld diamonds granted and %ld "
        "charged; reached "
        "shown level %d; %d trials with a second copy on the store; %d failures\n",
        who.c_str(), totals.trials, totals.seconds, totals.commits, totals.statesChecked,
        totals.invariants, phases.c_str(),
        totals.killedMidCommitKept + totals.killedMidCommitDropped, totals.killedMidCommitKept,
        totals.killedMidCommitDropped,
        totals.firstCommitsTimed ? totals.firstCommitMs / totals.firstCommitsTimed : 0.0,
        totals.levelsAdvanced, totals.requestsCleared, totals.rewardsPaid, totals.pricesPaid,
        totals.reachedLevel, totals.secondCopies, totals.failures);
}

void addTotals(Totals& sum, const Totals& t) {
    sum.trials += t.trials;
    sum.failures += t.failures;
    sum.commits += t.commits;
    sum.statesChecked += t.statesChecked;
    sum.killedMidCommitKept += t.killedMidCommitKept;
    sum.killedMidCommitDropped += t.killedMidCommitDropped;
    sum.killedBeforeFirstCommit += t.killedBeforeFirstCommit;
    sum.firstCommitMs += t.firstCommitMs;
    sum.firstCommitsTimed += t.firstCommitsTimed;
    sum.secondCopies += t.secondCopies;
    sum.invariants += t.invariants;
    sum.rewardsPaid += t.rewardsPaid;
    sum.pricesPaid += t.pricesPaid;
    sum.requestsCleared += t.requestsCleared;
    sum.levelsAdvanced += t.levelsAdvanced;
    for (int ph = 0; ph < static_cast<int>(Phase::Count); ++ph)
        sum.killsByPhase[ph] += t.killsByPhase[ph];
    sum.reachedLevel = std::max(sum.reachedLevel, t.reachedLevel);
    sum.seconds = std::max(sum.seconds, t.seconds);
}

// One lane: its own store folder and its own run of trials, one after another. Its totals go
// to `resultFd` when there is one.
int runLane(int lane, int trials, std::uint32_t seed, bool keepDir, bl::JsonSceneSource& assets,
            int resultFd = -1) {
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
        bl::StoreOpenResult last =
            bl::SqliteSettingsStore::open(bl::settingsStorePath(dir), bl::StoreUse::Game);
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
    totals.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    totals.reachedLevel = intOf(known, "DISPLAY_LVL_NUMBER");
    printTotals("lane " + std::to_string(lane), totals);
    if (keepDir) {
        std::printf("crash_trials: lane %d: the store is kept in %s\n", lane, dir.c_str());
    } else {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::fflush(stdout);
    if (resultFd >= 0)
        writeAll(resultFd, std::string(reinterpret_cast<const char*>(&totals), sizeof totals));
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
                std::cerr << "crash_trials: " << arg << " wants a whole number from 1, got \""
                          << argv[i] << "\"\n";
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
            std::cerr
                << "crash_trials: unknown argument \"" << arg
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
    static_assert(std::is_trivially_copyable_v<Totals>);
    std::vector<pid_t> running;
    std::vector<int> results;
    for (int lane = 1; lane <= lanes; ++lane) {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::cerr << "crash_trials: pipe failed\n";
            return 1;
        }
        const int share = trials / lanes + (lane <= trials % lanes ? 1 : 0);
        std::fflush(stdout);
        pid_t pid = ::fork();
        if (pid < 0) {
            std::cerr << "crash_trials: fork failed\n";
            return 1;
        }
        if (pid == 0) {
            ::close(fds[0]);
            _exit(runLane(lane, share, seed + static_cast<std::uint32_t>(lane) * 7919u, keepDir,
                          *assets.source, fds[1]));
        }
        ::close(fds[1]);
        running.push_back(pid);
        results.push_back(fds[0]);
    }
    int failed = 0;
    Totals all;
    for (std::size_t i = 0; i < running.size(); ++i) {
        std::string bytes;
        char buf[sizeof(Totals)];
        ssize_t n;
        while ((n = ::read(results[i], buf, sizeof buf)) > 0)
            bytes.append(buf, static_cast<std::size_t>(n));
        ::close(results[i]);
        int status = 0;
        ::waitpid(running[i], &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        if (bytes.size() == sizeof(Totals)) {
            Totals t;
            std::memcpy(&t, bytes.data(), sizeof t);
            addTotals(all, t);
        } else {
            std::cerr << "crash_trials: lane " << i + 1 << " ended without its totals\n";
            ++failed;
        }
    }
    printTotals("all lanes", all);
    return failed == 0 ? 0 : 1;
}
