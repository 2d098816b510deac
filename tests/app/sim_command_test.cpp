// `brainlane sim` on the shipped assets: the loading scene, the level scene about 1.1 s later
// with the level labels filled in, and progress kept in the data folder between runs.
#include "app/sim_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/prefs_command.h"
#include "runtime/store/data_dir.h"
#include "runtime/store/sqlite_settings_store.h"

namespace bl {
namespace {

// Runs the sim command in-process on the shipped assets and judges it by its exit code, its
// printed timeline and the settings store it leaves behind. Each test has its own data folder,
// which survives between runs inside one test, so a second run can be checked against what the
// first one stored or what the test changed in between. Times are read back from the printed
// lines, and frame counts follow from 60 frames per simulated second. The click parser is tested
// apart, without a folder.
class SimCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("brainlane-sim-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()));
        // The folder is only cleared, not made: a run creates what it needs, and tests that put
        // files in it first create it themselves.
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    struct Run {
        int code;
        std::string out, err;
    };
    Run sim(double seconds, std::vector<SimClick> clicks = {}) {
        SimOptions o;
        o.seconds = seconds;
        o.clicks = std::move(clicks);
        o.dataDir = dataDir.string();
        o.assetDir = BRAINLANE_ASSET_DIR;
        std::ostringstream out, err;
        const int code = runSim(o, out, err);
        return {code, out.str(), err.str()};
    }
    std::unique_ptr<SqliteSettingsStore> store() {
        StoreOpenResult r = SqliteSettingsStore::open(settingsStorePath(dataDir.string()));
        // A fatal assertion cannot be used in a function that returns a value, so a failed open
        // returns null and callers must check the pointer before using it.
        EXPECT_TRUE(r.store) << r.error;
        return std::move(r.store);
    }
    std::string get(const SettingsStore& s, std::string_view key) {
        std::ostringstream out, err;
        EXPECT_EQ(prefsGet(s, key, out, err), 0) << err.str();
        // The text comes back as printed, with its newline, so expected values are written like
        // "4\n".
        return out.str();
    }

    std::filesystem::path dataDir;
};

// The time printed on the first line that contains `what`, or -1.
double timeOf(const std::string& out, const std::string& what) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.find(what) != std::string::npos) return std::stod(line);
    // Lower than any real time, so a missing line also fails the callers' lower-bound checks.
    return -1.0;
}

TEST_F(SimCommand, ShowsTheLoadingSceneThenTheLevel) {
    const Run r = sim(3.0);
    ASSERT_EQ(r.code, 0) << r.err;
    // The game's own log lines go to stderr too; nothing else may.
    std::istringstream errLines(r.err);
    for (std::string line; std::getline(errLines, line);)
        EXPECT_EQ(line.rfind("log: ", 0), 0u) << line;
    EXPECT_EQ(timeOf(r.out, " scene Loading"), 0.0);
    EXPECT_GT(timeOf(r.out, "label Canvas/Loading_Panel/Loading_TXT \"Loading...\""), -1.0);
    const double level = timeOf(r.out, " scene PlayArea");
    // At 60 frames per second the window runs from frame 63 (1.05 s) to frame 72 (1.2 s).
    EXPECT_GE(level, 1.05) << r.out;
    EXPECT_LE(level, 1.2) << r.out;
    EXPECT_GE(timeOf(r.out, "label Canvas/Home_Screen/Current_LEVEL_TXT_Home_SC \"L 1\""), level)
        << r.out;
    // The home screen shows its level once: the play scene's own copy of the label stays hidden.
    EXPECT_EQ(r.out.find("TEST_LVL_No_TXT"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("end after 180 frames in scene PlayArea"), std::string::npos) << r.out;
}

TEST_F(SimCommand, SecondRunReadsBackStoredProgress) {
    // Long enough to pass the scene change at about 1.1 s, so the level scene has stored its first
    // values.
    ASSERT_EQ(sim(1.5).code, 0);
    {
        // This handle is the store's writer while it lives; the block ends it before the second
        // run needs to save to the same file.
        auto s = store();
        ASSERT_TRUE(s);
        EXPECT_EQ(get(*s, "GAME_LEVEL_Direct1"), "100\n");
        EXPECT_EQ(get(*s, "GAME_LEVEL"), "1\n");
        std::ostringstream out, err;
        ASSERT_EQ(prefsSet(*s, "GAME_LEVEL", "4", out, err), 0) << err.str();
        // The two keys get different numbers, so the label "L 14" shows that the display number is
        // what the home screen prints, while the slot must still read 4 afterwards.
        ASSERT_EQ(prefsSet(*s, "DISPLAY_LVL_NUMBER", "14", out, err), 0) << err.str();
    }
    const Run again = sim(1.5);
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_GT(timeOf(again.out, "label Canvas/Home_Screen/Current_LEVEL_TXT_Home_SC \"L 14\""), 1.0)
        << again.out;
    auto s = store();
    ASSERT_TRUE(s);
    EXPECT_EQ(get(*s, "GAME_LEVEL"), "4\n") << "a stored level is kept, not reset to the first";
}

TEST_F(SimCommand, RefusesAnAssetFolderWithoutABuildList) {
    SimOptions o;
    o.seconds = 1;
    o.dataDir = dataDir.string();
    o.assetDir = (dataDir / "no-assets").string();
    // The folder exists but is empty, so the refusal is about the missing list and not about the
    // folder.
    std::filesystem::create_directories(o.assetDir);
    std::ostringstream out, err;
    EXPECT_EQ(runSim(o, out, err), 1);
    EXPECT_EQ(err.str(),
              "brainlane sim: scenes/build.json: cannot read: No such file or directory\n");
}

TEST_F(SimCommand, ALaterSceneThatIsRefusedFailsTheRun) {
    // The shipped assets with a level scene that cannot be read: the loading scene runs, then
    // the load it asks for is refused.
    const std::filesystem::path assets = dataDir / "assets";
    // The recursive copy makes its target folder but not that folder's parent, which the set-up
    // has left missing.
    std::filesystem::create_directories(dataDir);
    std::filesystem::copy(BRAINLANE_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
    // Truncating drops the copied scene, and the text left in its place never closes its array or
    // object, so it cannot be parsed.
    std::ofstream(assets / "scenes" / "PlayArea.json", std::ios::trunc) << "{ \"objects\": [ ";
    SimOptions o;
    o.seconds = 3;
    o.dataDir = dataDir.string();
    o.assetDir = assets.string();
    std::ostringstream out, err;
    EXPECT_EQ(runSim(o, out, err), 1) << err.str();
    EXPECT_NE(err.str().find("brainlane sim: scenes/PlayArea.json"), std::string::npos)
        << err.str();
    // The refused load does not stop the run: all 3 s x 60 = 180 frames are played in the scene
    // that was already loaded, and the failure shows in the exit code.
    EXPECT_NE(out.str().find("end after 180 frames in scene Loading"), std::string::npos)
        << out.str();
}

TEST(SimClickText, ReadsPathAndTimeOrSaysWhatIsWrong) {
    // The third field is the expected path when the text is accepted and the expected message when
    // it is refused; the time is compared only for accepted texts.
    struct Case {
        const char* text;
        bool ok;
        const char* pathOrError;
        double at;
    };
    const Case cases[] = {
        {"Canvas/Home_Screen/Play_Button@2", true, "Canvas/Home_Screen/Play_Button", 2.0},
        {"a@b@0.5", true, "a@b", 0.5},  // the last '@' splits, so paths may hold one
        {"Canvas/Play", false, "--click wants PATH@SECONDS, got \"Canvas/Play\"", 0},
        {"@3", false, "--click wants PATH@SECONDS, got \"@3\"", 0},
        {"x@-1", false, "--click wants a time of 0 or more seconds after '@', got \"-1\"", 0},
        {"x@2s", false, "--click wants a time of 0 or more seconds after '@', got \"2s\"", 0},
        {"x@inf", false, "--click wants a time of 0 or more seconds after '@', got \"inf\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SimClick click;
        std::string error;
        // Fatal, because after a wrong verdict neither the click nor the message is worth
        // comparing.
        ASSERT_EQ(parseSimClick(c.text, click, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(click.path, c.pathOrError);
            EXPECT_EQ(click.at, c.at);
        } else {
            EXPECT_EQ(error, c.pathOrError);
        }
    }
}

// Pressing Play starts the race: the runners reach the answer doors and the next question shows.
TEST_F(SimCommand, AClickOnPlayStartsTheRace) {
    // The same length of run without a press is the control: it proves that the question below
    // appears because of the click and not by time alone.
    const Run idle = sim(13.0);
    EXPECT_EQ(idle.out.find("\"4 + 4 = ?\""), std::string::npos) << "nobody runs without a press";
    // The press comes at 2.0 s, after the level scene has replaced the loading scene at about 1.1
    // s.
    const Run r = sim(13.0, {{"Canvas/Home_Screen/Play_Button", 2.0}});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(timeOf(r.out, " click Canvas/Home_Screen/Play_Button"), 2.0) << r.out;
    EXPECT_GT(timeOf(r.out, "label Canvas/Gameplay_Overlay/Question_TXT \"4 + 4 = ?\""), 2.0)
        << r.out;
}

TEST_F(SimCommand, AClickOnNoButtonIsReportedAndTheRunGoesOn) {
    // At 1.5 s the level scene is up, so only the path is at fault.
    const Run r = sim(2.0, {{"Canvas/Home_Screen/Nothing_Here", 1.5}});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("brainlane sim: at 1.500 s no active, interactable button at "
                         "\"Canvas/Home_Screen/Nothing_Here\"\n"),
              std::string::npos)
        << r.err;
    // The full 2.0 s x 60 = 120 frames are still played, although the exit code is 1.
    EXPECT_NE(r.out.find("end after 120 frames in scene PlayArea"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace bl
