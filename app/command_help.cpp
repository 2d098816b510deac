/*
 * Holds the closing help text of each command in a table and hangs it on the matching CLI11 app.
 * The table is keyed by the command's words, and a recursive walk from the root builds the same
 * words as it goes down, so a key must match the registered names exactly. Paragraphs about assets
 * and the store are shared strings, joined into the entries that use them.
 */
#include "app/command_help.h"

#include <CLI/CLI.hpp>
#include <map>
#include <string>

namespace bl {

namespace {

// Pieces are joined with nothing between them, so each must end with a newline or the next would
// run on in the same line. A change here shows in every footer that includes this piece.
const char* const kAssets =
    "Assets: --assets DIR, else ../share/brainlane/assets beside the executable, else\n"
    "(a development build run from its build folder) the source tree's assets. An --assets\n"
    "folder that does not exist is a bad command line (2).\n";
// Left out of the footers for replay and check, and of those for the single prefs commands; the
// prefs footer itself carries it.
const char* const kData =
    "Store: --data-dir DIR, else $XDG_DATA_HOME/brainlane, else ~/.local/share/brainlane.\n";

const std::map<std::string, std::string>& footers() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Entries that join pieces start from a std::string, because two plain C strings
    // cannot be added with +.
    static const std::map<std::string, std::string> text{
        {"",
         std::string(
             "Exit codes: 0 done; 1 refused (a bad file, folder or store, named in one line on\n"
             "stderr); 2 bad command line.\n") +
             kAssets + kData +
             "Run `brainlane COMMAND --help` for a command's own options.\n"
             "Example: brainlane sim --seconds 40 --click Canvas/Home_Screen/Play_Button@2\n"},
        {"sim",
         std::string(
             "Exit codes: 0 the run reached its end (or the game quit), or every level was\n"
             "played; 1 the data folder, the store, the assets or a scene was refused, a click\n"
             "found no button, a level never ended or a file could not be written; 2 bad\n"
             "command line (an option out of range, or options that do not go together).\n") +
             kAssets + kData +
             "Levels: each line gives the payout (reward, 0 on a loss), the video bonus, free\n"
             "diamonds and what the shop took, and when each runner crossed the finish line\n"
             "(seconds from the start of the race; the runner that the first crossing stopped\n"
             "is timed at its own speed from where it stood) with the player's lead.\n"
             "Example: brainlane sim --seconds 40 --click Canvas/Home_Screen/Play_Button@2\n"
             "Example: brainlane sim --slot 10 --levels 1 --autopilot casual --seeds 1-100 "
             "--report r.json\n"},
        // `replay`, the check of a recorded run, in builds that have it.
        {"replay",
         std::string(
             "Exit codes: 0 the run came out the same; 1 the file or the assets were refused, or\n"
             "the runs part (the line says where); 2 bad command line.\n") +
             kAssets +
             "Example: brainlane sim --levels 3 --record run.replay && brainlane replay "
             "run.replay\n"},
        {"play",
         std::string(
             "Exit codes: 0 the window was closed, the frames were done or the game quit; 1 the\n"
             "options, the data folder, the store, the assets, the window or the screenshot\n"
             "was refused, or the window front end is not installed; 2 bad command line.\n") +
             kAssets + kData + "Example: brainlane play --frames 600 --screenshot shot.png\n"},
        {"prefs",
         std::string(
             "Exit codes: 0 done; 1 the store could not be opened or saved; 2 a bad key or\n"
             "value, or a bad command line.\n") +
             kData + "Example: brainlane prefs set SoundOnOff 0\n"},
        {"prefs list",
         "Exit codes: 0 done; 1 the store could not be opened; 2 bad command line.\n"
         "Example: brainlane prefs list\n"},
        {"prefs get",
         "Exit codes: 0 done (an absent key prints 0); 1 the store could not be opened; 2 a bad\n"
         "key or command line.\nExample: brainlane prefs get TOTAL_DIAMOND\n"},
        {"prefs set",
         "Exit codes: 0 stored; 1 the store could not be opened or saved; 2 a bad key or\n"
         "value, or a bad command line.\nExample: brainlane prefs set TOTAL_DIAMOND 250\n"},
        {"check",
         std::string(
             "Exit codes: 0 every scene and prefab is sound; 1 faults were found (one line\n"
             "each) or the asset folder was refused; 2 bad command line.\n") +
             kAssets + "Example: brainlane check --assets ./assets\n"},
    };
    return text;
}

// `path` is the command's words after "brainlane": "", "sim", "prefs get".
void describe(CLI::App& app, const std::string& path) {
    // A command with no entry keeps the footer it had, and its subcommands are still visited. An
    // entry whose command is not registered is never looked up.
    const auto it = footers().find(path);
    if (it != footers().end()) app.footer(it->second);
    // The filter that accepts everything matters: without one, CLI11 returns only the subcommands
    // already parsed from the command line. At the root the path is empty, so "prefs" gets no
    // leading space; one level down it becomes "prefs get".
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
        describe(*sub, path.empty() ? sub->get_name() : path + " " + sub->get_name());
}

}  // namespace

void describeCommands(CLI::App& app) {
    // The walk sees only subcommands that exist at this moment, so they must be added before this
    // call.
    describe(app, "");
}

}  // namespace bl
