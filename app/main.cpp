// The `brainlane` command: the headless run, the window, the settings store for testers and
// designers, and the scene checker. Every refusal is one line on stderr and a non-zero exit.
// Built twice: the headless `brainlane`, which starts the window front end for `play`, and
// that front end, which links the window, graphics and audio libraries.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/asset_dir.h"
#include "app/build_info.h"
#include "app/check_command.h"
#include "app/command_help.h"
#include "app/play_command.h"
#include "app/prefs_command.h"
#include "app/run_services.h"
#include "app/sim_command.h"
#include "app/sim_levels.h"
#include "app/window_launcher.h"
#include "runtime/services/ad_network_settings.h"
#include "runtime/store/data_dir.h"
#include "runtime/store/sqlite_settings_store.h"

namespace {

// Opens the store for `prefs`; null after printing why.
std::unique_ptr<bl::SqliteSettingsStore> openStore(const std::optional<std::string>& dataDir,
                                                   bl::StoreUse use) {
    // Without a usable folder there is no path to open, so the null return ends the command with
    // exit code 1 in main.
    bl::DataDirResult dir = bl::resolveDataDir(dataDir);
    if (!dir.ok()) {
        std::cerr << "brainlane prefs: " << dir.error << '\n';
        return nullptr;
    }
    bl::StoreOpenResult opened =
        bl::SqliteSettingsStore::open(bl::settingsStorePath(dir.path), use);
    // The notice is separate from the error: it is printed whether or not the store opened, and on
    // its own it does not stop the command.
    if (!opened.store) std::cerr << "brainlane prefs: " << opened.error << '\n';
    if (!opened.notice.empty()) std::cerr << "brainlane prefs: " << opened.notice << '\n';
    // The move is needed because the store is a member of a local object, which a return does not
    // move by itself, and a unique_ptr cannot be copied.
    return std::move(opened.store);
}

}  // namespace

// A seed is a whole number of 64 bits; the stock conversion lets larger ones through.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        // The number must fill the whole text, so "12x" and "" are refused, as are "-1" and "+1",
        // since from_chars takes no minus for an unsigned type and no plus at all.
        // 18446744073709551616 is one too large and comes back as an error in `ec`. For CLI11 an
        // empty string returned from a validator means the value is accepted.
        std::uint64_t v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size())
            return "expected a whole number from 0 to 18446744073709551615, found \"" + text + "\"";
        return {};
    },
    "UINT64");

// The stock non-negative check words its refusal with every digit of the largest double.
const CLI::Validator kNonNegative(
    [](std::string& text) -> std::string {
        // from_chars reads "inf" and "nan" as numbers, and a nan would pass the test for v < 0,
        // hence the finite check. Exponents are fine: "1e3" is 1000.
        double v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
            !std::isfinite(v) || v < 0)
            return "expected a number, 0 or more, found \"" + text + "\"";
        // Past this a count of frames no longer fits, and the run would end before it began.
        if (v > 1e9) return "expected a number from 0 to 1000000000, found \"" + text + "\"";
        return {};
    },
    "NUMBER >= 0");

// --ads on sim and play: the simulated ad network's settings, over the scene's.
void addAdsOption(CLI::App& command) {
    // The callback runs while the command line is parsed, so the override is in place before a
    // command starts. It goes to the ad network's own setting and not into the command's options,
    // which lets sim and play share this function. A bad text throws a CLI11 error that main turns
    // into one line and exit code 2.
    command.add_option_function<std::string>(
        "--ads",
        [](const std::string& text) {
            bl::AdNetworkOverride o;
            std::string error;
            if (!bl::parseAdNetworkOverride(text, o, error))
                throw CLI::ValidationError("--ads", error);
            bl::setAdNetworkOverride(o);
        },
        "Ad network stand-in: latency=S,fill=P,failures=P,cooldown=S,seed=N (any of them)");
}

// Works in four stages: declare the commands, parse, settle the asset folder, then hand over to
// one command and return its exit code. Bad usage gives 2, and a missing asset folder or settings
// store gives 1.
int main(int argc, char** argv) {
    CLI::App app{"Brainlane: a lane-runner with sums to solve", "brainlane"};
    // Exactly one command has to be given, so a bare `brainlane` is a parse error, and the code
    // after the parse can count on one command being set.
    app.require_subcommand(1);
    app.set_version_flag("--version", bl::versionLine(),
                         "Print the version and the build's commit");

    // CLI11 keeps references to these variables and fills them in during the parse, so they must
    // live in main and not in a narrower scope. The defaults shown in the help are the values they
    // hold when the option is declared.
    bl::SimOptions sim;
    CLI::App* simCmd = app.add_subcommand("sim", "Run the game headless at a fixed 1/60 s frame");
    simCmd->add_option("--seconds", sim.seconds, "Game time to run, in seconds")
        ->check(kNonNegative)
        ->capture_default_str();
    simCmd->add_option("--seed", sim.seed, "Seed of the game's random draws")
        ->check(kSeed)
        ->capture_default_str();
    simCmd->add_option("--data-dir", sim.dataDir, "Folder of the settings store");
    simCmd->add_option("--assets", sim.assetDir, "Folder of scenes, prefabs and the catalogue")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    // Each text is turned into a click during the parse, so a malformed one is refused before the
    // game starts. The clicks keep the order of the command line.
    simCmd->add_option_function<std::vector<std::string>>(
        "--click",
        [&sim](const std::vector<std::string>& texts) {
            for (const std::string& text : texts) {
                bl::SimClick click;
                std::string error;
                if (!bl::parseSimClick(text, click, error)) throw CLI::ValidationError(error);
                sim.clicks.push_back(std::move(click));
            }
        },
        "Press a button: its object path and the game time, PATH@SECONDS (repeatable)");

    addAdsOption(*simCmd);

    // Levels played by the autopilot, and the replays they record.
    bl::SimLevelsOptions levels;
    // These options fill a struct of their own. The seed, data folder and asset folder are shared
    // with a plain sim and stay in `sim` until they are copied over below.
    simCmd->add_option("--levels", levels.levels,
                       "Play this many levels with the autopilot (1 to 100000)");
    simCmd->add_option("--autopilot", levels.autopilot,
                       "Who plays the levels: skilled, casual, random or idle");
    simCmd->add_flag("--json", levels.json, "One JSON object per level, then a summary object");
    simCmd->add_flag(
        "--trace", levels.trace,
        "Print the race as it happens: both runners' holds, hits, deaths and crossings");
    simCmd->add_flag("--video-bonus", levels.videoBonus,
                     "The skilled autopilot collects through the video");
    simCmd->add_flag("--memory", levels.memory,
                     "Each level's line also gives resident memory and heap bytes after it");
    simCmd->add_option("--record", levels.record, "Write a replay of the run to this file");
    simCmd->add_option("--report", levels.report,
                       "Write win rates, reward histograms and median leads to this JSON file");
    simCmd->add_option("--slot", levels.slot, "Start the fresh store at this level slot, 1 to 10");
    simCmd->add_option("--seeds", levels.seeds, "Play every seed from A to B, A-B, on all cores");
    simCmd->add_option("-j,--jobs", levels.jobs, "Workers for --seeds (default: one per core)");

    // Only the file and the asset folder can be chosen here; no option for a seed or a number of
    // levels is offered.
    std::string replayFile;
    std::string replayAssets;
    CLI::App* replayCmd =
        app.add_subcommand("replay", "Play a recorded run again and check it comes out the same");
    replayCmd->add_option("FILE", replayFile, "A file written by sim --record")->required();
    replayCmd->add_option("--assets", replayAssets, "Folder of scenes, prefabs and the catalogue")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();

    bl::PlayOptions play;
    CLI::App* playCmd = app.add_subcommand("play", "Play the game in a window (SDL2 + OpenGL)");
    playCmd->add_option("--data-dir", play.dataDir, "Folder of the settings store");
    playCmd->add_option("--assets", play.assetDir, "Folder of scenes, prefabs and the catalogue")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    playCmd->add_option("--width", play.width, "Window width in pixels")
        ->check(CLI::Range(1, 16384))
        ->capture_default_str();
    playCmd->add_option("--height", play.height, "Window height in pixels")
        ->check(CLI::Range(1, 16384))
        ->capture_default_str();
    playCmd->add_option("--frames", play.frames, "Quit after this many frames (0: until closed)")
        ->check(kNonNegative)
        ->capture_default_str();
    playCmd->add_option("--screenshot", play.screenshot, "Write the last frame to this PNG file");
    playCmd->add_option(
        "--ui-dump", play.uiDump,
        "Write every label the last frame shows, with its place in window pixels from the "
        "top left, to this JSON file");
    // The two options differ only in name, list and help text, so one loop declares both. Each row
    // carries a pointer to the list that its option fills.
    for (auto [flag, list, help] :
         {std::tuple{"--screenshot-at", &play.screenshotsAt,
                     "Write frame N to a PNG file, N:FILE (repeatable)"},
          std::tuple{"--ui-dump-at", &play.uiDumpsAt,
                     "Write the labels of frame N to a JSON file, N:FILE (repeatable)"}}) {
        // The callback runs in app.parse, long after this loop has ended, so it captures a copy of
        // the pointer and not the loop's own variable. The list it points to belongs to `play`,
        // which lives until main returns.
        auto* target = list;
        playCmd->add_option_function<std::vector<std::string>>(
            flag,
            [target](const std::vector<std::string>& texts) {
                for (const std::string& text : texts) {
                    bl::PlayOptions::FrameFile f;
                    std::string error;
                    if (!bl::parseFrameFile(text, f, error)) throw CLI::ValidationError(error);
                    target->push_back(std::move(f));
                }
            },
            help);
    }
    playCmd->add_flag(
        "--verbose", play.verbose,
        "Print scene loads, the game's log lines and the display and sound libraries' messages");
    playCmd->add_option("--seed", play.seed, "Seed of the game's random draws")
        ->check(kSeed)
        ->capture_default_str();
    playCmd->add_option_function<std::vector<std::string>>(
        "--click",
        [&play](const std::vector<std::string>& texts) {
            for (const std::string& text : texts) {
                bl::SimClick click;
                std::string error;
                if (!bl::parseSimClick(text, click, error)) throw CLI::ValidationError(error);
                play.clicks.push_back(std::move(click));
            }
        },
        "Press a button: its object path and the game time, PATH@SECONDS (repeatable)");
    // The name is looked up during the parse, so an unknown one is a usage error and
    // play.autopilot holds a kind, not a text. The sim option of the same name stores the text as
    // typed and passes it on.
    playCmd->add_option_function<std::string>(
        "--autopilot",
        [&play](const std::string& name) {
            const auto kind = bl::autopilotKindNamed(name);
            if (!kind)
                throw CLI::ValidationError("--autopilot: " + name +
                                           " is not skilled, casual, random or idle");
            play.autopilot = *kind;
        },
        "Let the autopilot play: skilled, casual, random or idle");
    playCmd->add_flag("--fixed-step", play.fixedStep,
                      "Advance the game exactly 1/60 s every frame");
    playCmd->add_option("--fps", play.fps, "Frame cap where the display has no vsync (0: no cap)")
        ->check(CLI::Range(0, 1000))
        ->capture_default_str();

    addAdsOption(*playCmd);

    // Left without a value when --data-dir is absent, so resolveDataDir can tell no folder from a
    // folder that was given.
    std::optional<std::string> prefsDir;
    std::string key, value;
    CLI::App* prefsCmd = app.add_subcommand("prefs", "Read and write the settings store");
    prefsCmd->add_option("--data-dir", prefsDir, "Folder of the settings store");
    // One of list, get and set must be named. As only one can be, get and set can share the
    // variable `key`.
    prefsCmd->require_subcommand(1);
    CLI::App* listCmd = prefsCmd->add_subcommand("list", "Print every stored key and value");
    CLI::App* getCmd = prefsCmd->add_subcommand("get", "Print one key's value (0 when absent)");
    getCmd->add_option("KEY", key)->required();
    CLI::App* setCmd = prefsCmd->add_subcommand("set", "Store one key's value");
    setCmd->add_option("KEY", key)->required();
    setCmd->add_option("VALUE", value)->required();
    // Options of the parent given after the sub-subcommand still belong to `prefs`.
    for (CLI::App* c : {listCmd, getCmd, setCmd}) c->fallthrough();

    std::string checkAssets;
    CLI::App* checkCmd = app.add_subcommand("check", "Validate every scene and prefab");
    checkCmd->add_option("--assets", checkAssets, "Folder of scenes, prefabs and the catalogue")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();

    // Comes after the last command is added, since it is handed the whole tree.
    bl::describeCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        // --version also arrives as an exception, with exit code 0; app.exit prints its text and
        // returns that code. What is left is a real usage error.
        if (e.get_exit_code() == 0) return app.exit(e);
        std::cerr << "brainlane: " << e.what() << " (see brainlane --help)\n";
        return 2;
    }

    // The asset folder each command reads: the one given, else the installed one, else (in a
    // development build) the source tree's; a command stops here when none is usable.
    const bl::AssetLookup assetLookup = bl::thisBinaryAssetLookup(BRAINLANE_ASSETS_FROM_EXE);
    // Each command is paired with a pointer to its own folder variable, so the folder found can be
    // written back for the dispatch below. Commands that were not given are skipped, and their
    // folders are never looked up. `prefs` is not in the list because it takes no asset folder.
    for (auto [cmd, dir] : {std::pair{simCmd, &sim.assetDir},
                            {playCmd, &play.assetDir},
                            {checkCmd, &checkAssets},
                            {replayCmd, &replayAssets}}) {
        if (!cmd->parsed()) continue;
        // Asks whether --assets was typed, not whether the variable holds something, because a
        // default may already be in it.
        const std::optional<std::string> given =
            cmd->count("--assets") ? std::optional(*dir) : std::nullopt;
        bl::AssetDirResult found = bl::findAssetDir(given, assetLookup);
        if (!found.ok()) {
            std::cerr << "brainlane " << cmd->get_name() << ": " << found.error << '\n';
            return 1;
        }
        *dir = found.path;
    }

    if (simCmd->parsed()) {
        // Decided by the presence of --levels and not by its number, so an unsuitable number still
        // goes to the level run and does not start a plain one.
        const bool levelRun = simCmd->count("--levels") > 0;
        // An option that would have no effect is refused with exit code 2 instead of being
        // ignored. The count goes by option and not by spelling, so -j is caught under --jobs.
        for (const char* only : {"--autopilot", "--json", "--trace", "--video-bonus", "--memory",
                                 "--record", "--report", "--seeds", "--jobs", "--slot"})
            if (!levelRun && simCmd->count(only) > 0) {
                std::cerr << "brainlane sim: " << only << " goes with --levels\n";
                return 2;
            }
        if (levelRun) {
            // The opposite case: a level run lasts as long as its levels take and the autopilot
            // does the pressing, so a duration or scripted clicks have no place in it.
            for (const char* only : {"--seconds", "--click"})
                if (simCmd->count(only) > 0) {
                    std::cerr << "brainlane sim: " << only << " does not go with --levels\n";
                    return 2;
                }
            // Copied after the asset lookup, so levels.assetDir gets the folder that was found and
            // not the text from the command line.
            levels.seed = sim.seed;
            levels.dataDir = sim.dataDir;
            levels.assetDir = sim.assetDir;
            return bl::runSimLevels(levels, std::cout, std::cerr);
        }
        return bl::runSim(sim, std::cout, std::cerr);
    }
    if (replayCmd->parsed()) return bl::runReplay(replayFile, replayAssets, std::cout, std::cerr);
    if (checkCmd->parsed()) return bl::runCheck(checkAssets, std::cout, std::cerr);
#ifdef BRAINLANE_WINDOW_FRONT_END
    if (playCmd->parsed()) return bl::runPlay(play, std::cout, std::cerr);
#else
    // The whole argument list is passed on for the front end to read again. What this process
    // parsed into `play`, and an --ads override set here, stay behind in it.
    if (playCmd->parsed())
        return bl::startWindowFrontEnd(BRAINLANE_WINDOW_FROM_EXE, argv, std::cerr);
#endif

    // The game's key kinds, which `prefs set` keeps to.
    bl::registerSceneTypes();
    // Only `prefs` can reach this point, as the other commands have returned. Only `set` asks for
    // write use; `list` and `get` open the store for reading.
    auto store = openStore(prefsDir, setCmd->parsed() ? bl::StoreUse::Write : bl::StoreUse::Read);
    if (!store) return 1;
    if (listCmd->parsed()) return bl::prefsList(*store, std::cout);
    if (getCmd->parsed()) return bl::prefsGet(*store, key, std::cout, std::cerr);
    // No test is needed for `set`: one of the three is required and the other two have returned.
    return bl::prefsSet(*store, key, value, std::cout, std::cerr);
}
