// Malformed command lines: the `brainlane` program refuses each with its own one-line message
// on stderr and a non-zero exit, and runs nothing. ProgramRun as a child process, the way a
// player's shell or a script starts it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Starts the built program with a row's arguments and compares its exit code and its entire stderr
// with what the row expects. The runner builds a scratch folder, an argument list and an
// environment pointing into that folder, then spawns the child, waits, reads the captured stderr
// and deletes the folder. The outcome comes back as a plain value, so the test holds no state
// between rows. The table at the end supplies the arguments and expected results.
extern char** environ;

namespace bl::test {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    // Stays -1 when the child could not be started, a value no finished child gives, since those
    // yield 0 to 255.
    int code = -1;
    std::string err;
};

// Runs the program with `args`, stdout dropped and stderr kept, in a scratch data folder.
ProgramRun runBrainlane(const std::vector<std::string>& args) {
    // The process id keeps test processes running at the same time apart. Within one process the
    // name repeats, which works because a run deletes its folder before returning.
    const fs::path scratch =
        fs::temp_directory_path() / ("brainlane-cli-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const fs::path errFile = scratch / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // A file takes stderr whole without anyone having to read while the child runs; it must be
    // closed by the child's exit before it is read back.
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // By convention the first argument is the program's own path; the row's arguments follow it.
    std::vector<std::string> argv{BRAINLANE_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // The pointers lead into the strings of argv, so they are gathered only once argv is complete:
    // a later insertion could move the strings and leave them dangling.
    for (auto& a : argv) cargv.push_back(a.data());
    // posix_spawn finds the end of the list by this null pointer, since it is given no count.
    cargv.push_back(nullptr);
    // The data folder of the run, so nothing outside the scratch folder is touched.
    std::vector<std::string> env{"XDG_DATA_HOME=" + (scratch / "data").string(),
                                 "HOME=" + scratch.string()};
    // Copies the rest of the inherited environment but drops its own XDG_DATA_HOME and HOME, as a
    // second entry of the same name would leave it unclear which one the child reads. rfind from
    // position 0 matches at the start only, so a variable such as MYHOME=/x is kept.
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("XDG_DATA_HOME=", 0) != 0 &&
            std::string_view(*e).rfind("HOME=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> cenv;
    // Taken after env has stopped growing, for the same reason as the argument pointers.
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    pid_t pid = 0;
    ProgramRun run;
    // The child gets cenv instead of the parent's environment; the parent's own variables are not
    // changed.
    if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargv.data(), cenv.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A death by signal is folded into the code the way shells do it: signal 11 gives 139.
        // Such a run cannot pass for a refusal, because the rows expect 1 or 2.
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    // Has to come after waitpid, when the message is complete, and before remove_all, which
    // deletes the file. If the file was never created, err stays empty.
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove_all(scratch);
    return run;
}

// One row: a label, the arguments without the program name, and the exact result.
struct CommandCase {
    const char* what;
    std::vector<std::string> args;
    // In this table 1 goes with lines that open with "brainlane sim:", "brainlane replay:" or
    // "brainlane play:"; the other rows expect 2.
    int code;
    std::string line;  // all of stderr, one line
};
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.what;
}

// Empty because a run sets up and clears its own folder; the class just gives the table a name to
// attach to.
class MalformedCommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(MalformedCommandLine, RefusedWithItsOwnLine) {
    const ProgramRun run = runBrainlane(GetParam().args);
    // EXPECT rather than ASSERT, so a wrong code still lets the next check show what the program
    // printed.
    EXPECT_EQ(run.code, GetParam().code);
    // Compares the full text, so an extra warning, a second line or a missing final newline fails
    // the row.
    EXPECT_EQ(run.err, GetParam().line + "\n");
}

// Several rows sit just past a limit. The seed 18446744073709551616 is one above the largest
// 64-bit value. The 16384 by 16384 window has sides that are each allowed, but their product,
// 268435456, is four times the permitted 67108864, so only a check on the area can refuse it. In
// the -inf row, the "--" ends the options, so the value reaches the number check instead of being
// taken for an option. Changing the wording of a message in the program means changing its row
// here.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedCommandLine,
    ::testing::Values(
        CommandCase{
            "no subcommand", {}, 2, "brainlane: A subcommand is required (see brainlane --help)"},
        CommandCase{"unknown subcommand",
                    {"fly"},
                    2,
                    "brainlane: A subcommand is required (see brainlane --help)"},
        CommandCase{"negative seconds",
                    {"sim", "--seconds", "-1"},
                    2,
                    "brainlane: --seconds: expected a number, 0 or more, found \"-1\" (see "
                    "brainlane --help)"},
        CommandCase{"seconds past what a run can count",
                    {"sim", "--seconds", "1e19"},
                    2,
                    "brainlane: --seconds: expected a number from 0 to 1000000000, found \"1e19\" "
                    "(see brainlane "
                    "--help)"},
        CommandCase{"report onto a device",
                    {"sim", "--autopilot", "skilled", "--levels", "1", "--report", "/dev/full"},
                    1,
                    "brainlane sim: /dev/full: exists and is not a regular file; refused"},
        CommandCase{"replay onto a folder",
                    {"sim", "--autopilot", "skilled", "--levels", "1", "--record", "/tmp"},
                    1,
                    "brainlane sim: /tmp: exists and is not a regular file; refused"},
        CommandCase{"replay of a device that never ends",
                    {"replay", "/dev/zero"},
                    1,
                    "brainlane replay: /dev/zero: not a replay file (not a regular file)"},
        CommandCase{"seconds that are not a number",
                    {"sim", "--seconds", "ten"},
                    2,
                    "brainlane: --seconds: expected a number, 0 or more, found \"ten\" (see "
                    "brainlane --help)"},
        CommandCase{
            "seed past 64 bits",
            {"sim", "--seed", "18446744073709551616"},
            2,
            "brainlane: --seed: expected a whole number from 0 to 18446744073709551615, found "
            "\"18446744073709551616\" (see brainlane --help)"},
        CommandCase{
            "click without a time",
            {"sim", "--click", "Canvas/Play"},
            2,
            "brainlane: --click wants PATH@SECONDS, got \"Canvas/Play\" (see brainlane --help)"},
        CommandCase{"assets folder that does not exist",
                    {"check", "--assets", "/nonexistent/brainlane"},
                    2,
                    "brainlane: --assets: Directory does not exist: /nonexistent/brainlane (see "
                    "brainlane --help)"},
        CommandCase{"window width 0",
                    {"play", "--width", "0"},
                    2,
                    "brainlane: --width: Value 0 not in range 1 to 16384 (see brainlane --help)"},
        CommandCase{
            "window height past the limit",
            {"play", "--height", "99999"},
            2,
            "brainlane: --height: Value 99999 not in range 1 to 16384 (see brainlane --help)"},
        CommandCase{"a window and screenshot too large to keep in memory",
                    {"play", "--width", "16384", "--height", "16384", "--screenshot", "F.png"},
                    1,
                    "brainlane play: --width 16384 --height 16384: a window of 268435456 pixels, "
                    "more than the 67108864 (8192x8192) a window may have"},
        CommandCase{"negative frame count",
                    {"play", "--frames", "-5"},
                    2,
                    "brainlane: --frames: expected a number, 0 or more, found \"-5\" (see "
                    "brainlane --help)"},
        CommandCase{"prefs without an action",
                    {"prefs"},
                    2,
                    "brainlane: A subcommand is required (see brainlane --help)"},
        CommandCase{"prefs set without a value",
                    {"prefs", "set", "TOTAL_DIAMOND"},
                    2,
                    "brainlane: VALUE is required (see brainlane --help)"},
        CommandCase{"a float for a key the game reads as a whole number",
                    {"prefs", "set", "TOTAL_DIAMOND", "2000."},
                    2,
                    "prefs set TOTAL_DIAMOND: '2000.' is not a whole number, and the game reads "
                    "TOTAL_DIAMOND as one"},
        CommandCase{"a negative infinity after the end of the options",
                    {"prefs", "set", "MUSIC_VOLUME", "--", "-inf"},
                    2,
                    "prefs set MUSIC_VOLUME: '-inf' is not a finite number"},
        CommandCase{"ad network setting that is not a setting",
                    {"sim", "--ads", "fill"},
                    2,
                    "brainlane: --ads: expected NAME=VALUE pairs joined by commas (latency, fill, "
                    "failures, "
                    "cooldown, seed), found \"fill\" (see brainlane --help)"},
        CommandCase{"ad fill rate above 1",
                    {"sim", "--ads", "fill=1.5"},
                    2,
                    "brainlane: --ads: fill must be a number from 0 to 1, found \"1.5\" (see "
                    "brainlane --help)"},
        CommandCase{"ad latency that is not finite",
                    {"play", "--ads", "latency=inf"},
                    2,
                    "brainlane: --ads: latency must be a number of seconds from 0 to 600, found "
                    "\"inf\" (see "
                    "brainlane --help)"},
        CommandCase{"unknown ad setting",
                    {"sim", "--ads", "fil=0.5"},
                    2,
                    "brainlane: --ads: unknown setting \"fil\" (expected latency, fill, failures, "
                    "cooldown or seed) "
                    "(see brainlane --help)"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) {
        std::string name;
        // Turns each character that is not a letter or digit into an underscore: "window width 0"
        // becomes window_width_0. The cast matters because isalnum is undefined for negative char
        // values.
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
}  // namespace bl::test
