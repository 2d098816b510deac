// `brainlane check` on the shipped assets with one thing broken: a level the game could not
// finish or could not lose, or a file a loader would not take, is refused with its own line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>

// Copies the shipped assets into a temporary folder, damages the copy, runs the built program's
// check command on it and judges the run by exit status and stderr. A table row supplies the
// damage as a function and the line expected back. The fixture makes the copy before the test body
// and removes it afterwards, so a row starts from sound assets and leaves none of its damage to
// the next.
extern char** environ;

namespace bl::test {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Replaces the first match of `pattern` in the file.
void edit(const fs::path& p, const std::string& pattern, const std::string& with) {
    const std::string before = readText(p);
    // format_first_only leaves later matches alone, so a case damages one place. The replacement
    // is a format string in which a dollar sign would be special.
    const std::string after = std::regex_replace(before, std::regex(pattern), with,
                                                 std::regex_constants::format_first_only);
    // Stops a case from running on undamaged assets: if the pattern no longer fits the file, the
    // test fails here and nothing is written.
    ASSERT_NE(before, after) << p << ": nothing matched " << pattern;
    writeText(p, after);
}

// A 1 KiB PNG whose header claims `w` x `h` pixels.
std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // Appends a 32-bit number with the high byte first, as PNG wants: 16384 (0x4000) becomes 00 00
    // 40 00.
    auto word = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    };
    // The IHDR data length: two 4-byte sides plus the 5 bytes below make 13.
    word(13);
    s += "IHDR";
    word(w);
    word(h);
    // The length 5 is given because the literal holds zero bytes; without it the string would end
    // after two.
    s += std::string("\x08\x06\x00\x00\x00", 5);
    s.resize(1024, '\0');
    return s;
}

// One row: a label, the damage to do and the complaint expected.
struct CheckCase {
    const char* what;
    std::function<void(const fs::path& assets)> breakIt;
    std::string line;  // one of the lines check prints
};
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.what;
}

class BrokenAssets : public ::testing::TestWithParam<CheckCase> {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so it needs a writable string, and dir_ is taken
        // from it only afterwards. If it fails, the assertion returns first and the test body is
        // skipped.
        std::string tmpl = (fs::temp_directory_path() / "brainlane-check-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::copy(BRAINLANE_ASSET_DIR, dir_ / "assets", fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of the teardown.
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_P(BrokenAssets, AreRefusedWithTheirOwnLine) {
    const fs::path assets = dir_ / "assets";
    GetParam().breakIt(assets);
    const fs::path errFile = dir_ / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Stderr goes to a file, not a pipe, so the child cannot block on a full pipe while the parent
    // sits in waitpid. The file lies beside the assets folder, so check does not find it among
    // them.
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::string exe = BRAINLANE_EXE, sub = "check", opt = "--assets", folder = assets.string();
    char* argv[] = {exe.data(), sub.data(), opt.data(), folder.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno; 0 means the child started.
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string err = readText(errFile);
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED comes first. A crash by
    // signal therefore fails, as does any code but 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << err;
    // Other lines may surround this one. The added newline pins its end but not its start, which
    // lets the unknown mesh row leave out the start of its line.
    EXPECT_NE(err.find(GetParam().line + "\n"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenAssets,
    ::testing::Values(
        CheckCase{
            "a track with no win trigger",
            [](const fs::path& a) {
                // Both names count as a win trigger, so both have to go before the track is
                // without one.
                edit(a / "prefabs/Level_01.json", "\"Game_Win_Trigger\"", "\"Center_Trigger\"");
                edit(a / "prefabs/Level_01.json", "\"Level_End_Cubes\"", "\"Center_Trigger\"");
            },
            "prefabs/Level_01.json: the track has no win trigger (Game_Win_Trigger or "
            "Level_End_Cubes); its "
            "race cannot be won"},
        CheckCase{"a track with no finish line",
                  [](const fs::path& a) {
                      edit(a / "prefabs/Level_03.json", "\"Finish_Line\"", "\"Center_Trigger\"");
                  },
                  "prefabs/Level_03.json: the track has no Finish_Line; its race cannot be lost"},
        CheckCase{
            "an empty build list",
            [](const fs::path& a) { writeText(a / "scenes/build.json", R"({"scenes": []})"); },
            "scenes/build.json: the build list is empty; the game has nothing to load"},
        CheckCase{"a runner that never moves",
                  [](const fs::path& a) {
                      edit(a / "prefabs/Runner_Player.json", "\"initialSpeed\": 4",
                           "\"initialSpeed\": 0");
                  },
                  "prefabs/Runner_Player.json: /components/2: Player: initialSpeed must be above 0 "
                  "and at most 20, "
                  "found 0"},
        CheckCase{"a runner that runs backwards",
                  [](const fs::path& a) {
                      edit(a / "prefabs/Runner_Enemy.json", "\"initialSpeed\": 4",
                           "\"initialSpeed\": -4");
                  },
                  "prefabs/Runner_Enemy.json: /components/2: Player: initialSpeed must be above 0 "
                  "and at most 20, "
                  "found -4"},
        CheckCase{"a runner past any track",
                  [](const fs::path& a) {
                      edit(a / "prefabs/Runner_Player.json", "\"initialSpeed\": 4",
                           "\"initialSpeed\": 1e30");
                  },
                  "prefabs/Runner_Player.json: /components/2: Player: initialSpeed must be above 0 "
                  "and at most 20, "
                  "found 1e+30"},
        CheckCase{"an unknown mesh",
                  [](const fs::path& a) {
                      edit(a / "prefabs/Hill.json", "\"mesh\": \"[A-Za-z]+\"",
                           "\"mesh\": \"Banana\"");
                  },
                  "unknown mesh \"Banana\" (neither Capsule, Cube, Plane, Quad, Sphere nor a file "
                  "under models/)"},
        CheckCase{"a colour out of range",
                  [](const fs::path& a) {
                      // Swallows the bracket, any line break after it and the first number, so
                      // just part 0 of the first colour changes and the array keeps its length.
                      edit(a / "catalogue.json", "\"color\": \\[\\s*[-0-9.]+", "\"color\": [5");
                  },
                  "catalogue.json: /materials/Sky_Day/color/0: a colour's parts are from 0 to 1, "
                  "found 5"},
        CheckCase{"a small picture claiming 16384 on a side",
                  [](const fs::path& a) {
                      writeText(a / "textures/Checker.png", pngClaiming(16384, 16384));
                  },
                  "textures/Checker.png: 16384x16384 pixels, more than the 128x128 it may have"},
        CheckCase{"a picture larger than its catalogue entry",
                  [](const fs::path& a) {
                      // Only the width is over; the height equals its limit of 512, so one side
                      // too large must be enough.
                      writeText(a / "textures/Sky_Day.png", pngClaiming(2048, 512));
                  },
                  "textures/Sky_Day.png: 2048x512 pixels, more than the 1024x512 it may have"},
        CheckCase{"a sound file past its limit",
                  [](const fs::path& a) {
                      // 16 shifted left by 20 is 16777216, the limit itself; the extra byte makes
                      // this the smallest size that is refused.
                      fs::resize_file(a / "sounds/Coin_Collect.wav", (16u << 20) + 1);
                  },
                  "sounds/Coin_Collect.wav: 16777217 bytes, more than the 16777216 a file of its "
                  "kind may have"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) {
        std::string name;
        // Test names may not hold spaces or punctuation, so "an unknown mesh" becomes
        // an_unknown_mesh. Labels must still differ after this.
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
}  // namespace bl::test
