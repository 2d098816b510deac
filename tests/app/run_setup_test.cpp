// The set-up every playing command starts from: an asset folder whose build lists no scene is
// refused by each command in its one line, and the log sink a run puts in place never outlives
// the run, whichever way it ends.
#include "app/run_setup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/memory_store.h"
#include "app/replay_file.h"
#include "app/sim_command.h"
#include "app/sim_levels.h"
#include "platform/core/time.h"
#include "runtime/audio/null/null_audio.h"
#include "runtime/scene/json_scene_source.h"

namespace bl {
namespace {

// Puts the playing commands and the run object they share in front of a build list without scenes.
// The fixture writes that list into a folder of its own on disk, and the first test hands the
// folder to each entry point and compares exit code and exact error text. The second test serves
// the same JSON from memory to a RunSetup and follows log lines before and after its lifetime
// ends.
constexpr const char* kEmptyBuild = R"({"scenes": []})";

class RunSetupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Test name plus process id keep test processes that run at the same time out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("brainlane-run-setup-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "assets" / "scenes");
        // The unnamed stream closes at the end of this statement, so the list is flushed to disk
        // before a test body reads it.
        std::ofstream(dir / "assets" / "scenes" / "build.json") << kEmptyBuild;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

TEST_F(RunSetupTest, EveryCommandRefusesAnEmptySceneListInItsOneLine) {
    const std::string assets = (dir / "assets").string();
    // A replay of this build, so that it gets as far as the scene list.
    const std::string replayFile = (dir / "run.replay").string();
    {
        Replay replay;
        replay.build = buildId();
        std::string text, error;
        ASSERT_TRUE(formatReplay(replay, text, error)) << error;
        ASSERT_TRUE(writeFileWhole(replayFile, text, error)) << error;
    }
    SimLevelsOptions levels;
    levels.levels = 1;
    levels.autopilot = "skilled";
    levels.assetDir = assets;
    // Copied once the shared options are set, so the two cases differ only in seeds and jobs; a
    // shared option set below this line would miss the copy.
    SimLevelsOptions seeds = levels;
    // The range includes both ends: "1-2" must give one refusal for seed 1 and one for seed 2, in
    // that order even with two jobs.
    seeds.seeds = "1-2";
    seeds.jobs = 2;
    struct Case {
        const char* command;
        std::function<int(std::ostream&, std::ostream&)> run;
        std::string line;
    };
    const Case cases[] = {
        {"sim",
         [&](std::ostream& out, std::ostream& err) {
             SimOptions o;
             o.seconds = 1;
             o.dataDir = (dir / "data").string();
             o.assetDir = assets;
             return runSim(o, out, err);
         },
         "brainlane sim: " + assets + ": the build's scene list is empty\n"},
        {"sim --levels",
         [&](std::ostream& out, std::ostream& err) { return runSimLevels(levels, out, err); },
         "brainlane sim: the build's scene list is empty\n"},
        {"sim --seeds",
         [&](std::ostream& out, std::ostream& err) { return runSimLevels(seeds, out, err); },
         "brainlane sim: seed 1: the build's scene list is empty\n"
         "brainlane sim: seed 2: the build's scene list is empty\n"},
        {"replay",
         [&](std::ostream& out, std::ostream& err) {
             return runReplay(replayFile, assets, out, err);
         },
         "brainlane replay: " + replayFile + ": the build's scene list is empty\n"},
    };
    for (const Case& c : cases) {
        // Fresh streams for each command, since the comparison below is with the whole error text.
        std::ostringstream out, err;
        EXPECT_EQ(c.run(out, err), 1) << c.command;
        EXPECT_EQ(err.str(), c.line) << c.command;
    }
}

TEST_F(RunSetupTest, TheRunsLogSinkEndsWithTheRunAndTheOneBeforeComesBack) {
    // Must be in place before the run sets its sinks, because this is the one that has to come
    // back.
    LogCapture outside;
    SceneSourceOpenResult source = JsonSceneSource::fromFiles({{"scenes/build.json", kEmptyBuild}});
    ASSERT_TRUE(source.source) << source.error;
    std::vector<std::string> heard;
    {
        NullAudio audio;
        MemoryStore store;
        // Declared after the audio and the store it is given, so it is destroyed before them at
        // the end of the block.
        RunSetup run({.assets = *source.source,
                      .audio = audio,
                      .dataDir = dir.string(),
                      .store = store,
                      .assetDir = "the-assets"});
        run.sendLogTo([](std::string_view) {});
        // A second sink replaces the first; the end still brings back the one from before both.
        run.sendLogTo([&](std::string_view line) { heard.emplace_back(line); });
        std::string error;
        // A refused start does not end the run: its sink still hears the next line and goes only
        // when the block closes.
        EXPECT_FALSE(run.start({}, error));
        // The assets come from memory, so this folder name is only text that prefixes the message.
        EXPECT_EQ(error, "the-assets: the build's scene list is empty");
        Debug::Log("during the run");
    }
    Debug::Log("after it");
    EXPECT_EQ(heard, std::vector<std::string>{"during the run"});
    EXPECT_EQ(outside.lines(), std::vector<std::string>{"after it"});
}

}  // namespace
}  // namespace bl
