// Levels played by the autopilot through the game's own flow on the shipped assets: what each
// level line reports, that a recorded run plays again the same, that a damaged replay is
// refused in one line, and that splitting seeds among workers changes no figure.
#include "app/level_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/memory_store.h"
#include "app/replay_file.h"
#include "app/sim_levels.h"

namespace bl {
namespace {

// Fixture that gives each test a scratch folder of its own and runs both commands inside the test
// process, catching the exit code and the two output streams so that tests can compare whole
// lines.
class LevelRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name and the process id both go into the folder name, so tests run side by
        // side in separate processes don't touch each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("brainlane-levels-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        // Process ids come round again, so a folder left by a killed run may still be here. A
        // stale report.json in it would break the check that a refused run writes no report.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    struct Run {
        int code;
        std::string out, err;
    };
    // Fills in only what every test has to choose, plus the asset folder fixed at build time.
    // Tests set the other fields on the returned copy, and whatever they leave alone keeps its
    // default.
    SimLevelsOptions options(int levels, const char* pilot, std::uint64_t seed) {
        SimLevelsOptions o;
        o.levels = levels;
        o.autopilot = pilot;
        o.seed = seed;
        o.assetDir = BRAINLANE_ASSET_DIR;
        return o;
    }
    Run sim(const SimLevelsOptions& o) {
        std::ostringstream out, err;
        const int code = runSimLevels(o, out, err);
        return {code, out.str(), err.str()};
    }
    Run replay(const std::filesystem::path& file) {
        std::ostringstream out, err;
        const int code = runReplay(file.string(), BRAINLANE_ASSET_DIR, out, err);
        return {code, out.str(), err.str()};
    }
    // Binary mode keeps the bytes as they are on disk, which the replay and report comparisons
    // depend on. A file that can't be opened reads as an empty string rather than failing.
    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is a temporary, so it is flushed and closed when the statement ends and the file
    // is complete before a replay opens it. Opening also empties the file, so one path can serve
    // case after case.
    static void write(const std::filesystem::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    // Takes output in which each line is a JSON document. Any other line makes the parser throw,
    // which fails the test, so output mixed with trace lines has to be sorted by hand instead.
    static std::vector<nlohmann::json> jsonLines(const std::string& out) {
        std::vector<nlohmann::json> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::filesystem::path dir;
};

// Keeps its own running balance next to the game's: each level starts from what the previous one
// left, so one wrong figure shows at the level where it arises.
TEST_F(LevelRuns, EachLevelLineAddsItsRewardToTheBalance) {
    SimLevelsOptions o = options(3, "skilled", 2);
    o.json = true;
    const Run r = sim(o);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<nlohmann::json> lines = jsonLines(r.out);
    // Three level lines and the closing summary. This must be an ASSERT, as the code below indexes
    // up to lines[3].
    ASSERT_EQ(lines.size(), 4u) << r.out;
    int balance = 500;  // a fresh store's first-run diamonds
    int won = 0;
    for (int i = 0; i < 3; ++i) {
        const nlohmann::json& l = lines[static_cast<std::size_t>(i)];
        SCOPED_TRACE(l.dump());
        EXPECT_EQ(l["level"], i + 1);
        // What the level brought in minus what it cost. From 500, a reward of 60 with 20 spent and
        // nothing else would have to show 540.
        balance += l["reward"].get<int>() + l["video"].get<int>() + l["free_diamonds"].get<int>() -
                   l["spent"].get<int>();
        EXPECT_EQ(l["diamonds"], balance);
        if (l["result"] == "lost") {
            EXPECT_EQ(l["reward"], 0);
        }
        EXPECT_GT(l["frames"].get<int>(), 0);
        EXPECT_GT(l["right"].get<int>(), 0) << "every race meets a door set";
        EXPECT_EQ(l["wrong"], 0) << "the skilled pilot answers every set right";
        // The slot moves on after a win and stays after a loss.
        if (i + 1 < 3) {
            // The third level is left out because the entry after it is the summary, not a level.
            // A win at slot 1 must be followed by slot 2, and a loss there by slot 1 again.
            const int slotNext = lines[static_cast<std::size_t>(i + 1)]["slot"].get<int>();
            EXPECT_EQ(slotNext, l["slot"].get<int>() + (l["result"] == "won" ? 1 : 0));
        }
        won += l["result"] == "won" ? 1 : 0;
    }
    // The summary has to agree with the totals gathered from the level lines, and its balance with
    // the last level's.
    const nlohmann::json& s = lines[3]["summary"];
    EXPECT_EQ(s["won"], won);
    EXPECT_EQ(s["lost"], 3 - won);
    EXPECT_EQ(s["diamonds"], balance);
    EXPECT_GT(s["sim_seconds"].get<double>(), 0.0);
}

TEST_F(LevelRuns, OptionsOutOfRangeAreRefusedBeforeAnythingRuns) {
    struct Case {
        const char* what;
        SimLevelsOptions o;
        const char* line;
    };
    // Starts from options that are good and spoils one thing, so the refusal can only come from
    // that change. A report path is set in every case, because its absence afterwards is the sign
    // that nothing ran.
    auto with = [&](auto change) {
        SimLevelsOptions o = options(1, "skilled", 1);
        o.report = (dir / "report.json").string();
        change(o);
        return o;
    };
    // The numeric cases sit next to the limits where they can: 0 and 100001 around 1 to 100000, 0
    // and 11 around slots 1 to 10. The later cases combine settings that are refused together,
    // such as a range of seeds with a record.
    const Case cases[] = {
        {"no levels", with([](SimLevelsOptions& o) { o.levels = 0; }),
         "brainlane sim: --levels must be from 1 to 100000\n"},
        {"too many levels", with([](SimLevelsOptions& o) { o.levels = 100001; }),
         "brainlane sim: --levels must be from 1 to 100000\n"},
        {"unknown autopilot", with([](SimLevelsOptions& o) { o.autopilot = "clever"; }),
         "brainlane sim: --autopilot must be skilled, casual, random or idle, got \"clever\"\n"},
        {"seeds backwards", with([](SimLevelsOptions& o) { o.seeds = "5-2"; }),
         "brainlane sim: --seeds wants A-B with A <= B and at most 1000000 seeds, got \"5-2\"\n"},
        {"seeds not numbers", with([](SimLevelsOptions& o) { o.seeds = "a-b"; }),
         "brainlane sim: --seeds wants A-B with A <= B and at most 1000000 seeds, got \"a-b\"\n"},
        {"slot 0", with([](SimLevelsOptions& o) { o.slot = 0; }),
         "brainlane sim: --slot must be a level slot from 1 to 10, got 0\n"},
        {"slot 11", with([](SimLevelsOptions& o) { o.slot = 11; }),
         "brainlane sim: --slot must be a level slot from 1 to 10, got 11\n"},
        {"slot on a kept store", with([](SimLevelsOptions& o) {
             o.slot = 2;
             o.dataDir = "/tmp";
         }),
         "brainlane sim: --slot starts a fresh store; it does not go with --data-dir\n"},
        {"negative jobs", with([](SimLevelsOptions& o) { o.jobs = -1; }),
         "brainlane sim: -j must be from 1 to 512\n"},
        {"a record in no folder",
         with([](SimLevelsOptions& o) { o.record = "/nonexistent-folder/run.replay"; }),
         "brainlane sim: /nonexistent-folder/run.replay: no such folder to write it in\n"},
        {"seeds with a record", with([](SimLevelsOptions& o) {
             o.seeds = "1-2";
             o.record = "x";
         }),
         "brainlane sim: --seeds plays each seed from a fresh store; --record, --trace, --data-dir "
         "and --memory are "
         "for one seed\n"},
        {"seeds with memory figures", with([](SimLevelsOptions& o) {
             o.seeds = "1-2";
             o.memory = true;
         }),
         "brainlane sim: --seeds plays each seed from a fresh store; --record, --trace, --data-dir "
         "and --memory are "
         "for one seed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Run r = sim(c.o);
        // Refused options exit with 2, unlike a refused replay, which exits with 1.
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, c.line);
        EXPECT_EQ(r.out, "");
        // The cases share one folder, so a report written by any of them would fail the ones after
        // it too.
        EXPECT_FALSE(std::filesystem::exists(dir / "report.json")) << "nothing ran";
    }
}

// One level at a slot other than the first, watched as a referee: the trace tells both runners'
// holds, hits, deaths (a ball drops on the opponent's lane) and crossings, and the level line
// and the report agree with it.
TEST_F(LevelRuns, ASlotPlayedDirectlyShowsTheWholeRace) {
    SimLevelsOptions o = options(1, "skilled", 1);
    o.slot = 5;
    o.json = true;
    o.trace = true;
    o.report = (dir / "report.json").string();
    const Run r = sim(o);
    ASSERT_EQ(r.code, 0) << r.err;
    nlohmann::json level;
    std::vector<std::string> trace;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        // Trace lines are told apart by the marker, and only the text behind it is kept; 7 is the
        // length of " trace " with both spaces. The test for a level line includes the closing
        // quote of the key, so a key such as "levels" doesn't match.
        if (line.find(" trace ") != std::string::npos)
            trace.push_back(line.substr(line.find(" trace ") + 7));
        else if (line.find("\"level\"") != std::string::npos)
            level = nlohmann::json::parse(line);
    }
    SCOPED_TRACE(r.out);
    EXPECT_EQ(level["slot"], 5);
    EXPECT_EQ(level["shown"], 5);
    // Matches only at the start of an event: rfind with position 0 can't look further along. The
    // positions and names that follow the given words are therefore free to vary.
    const auto has = [&](const std::string& start) {
        return std::any_of(trace.begin(), trace.end(),
                           [&](const std::string& t) { return t.rfind(start, 0) == 0; });
    };
    for (const char* event :
         {"player hits a target: Player_Side of ", "opponent held at z", "opponent moves on from z",
          "opponent hits a target: Enemy_Side of ", "opponent dies at z", "opponent revives at z",
          "player crosses the finish line", "opponent stops for good"})
        EXPECT_TRUE(has(event)) << event;
    // The checks below need a win: both finish times have to be numbers and the lead positive.
    ASSERT_EQ(level["result"], "won");
    ASSERT_TRUE(level["finish_s"].is_number());
    ASSERT_TRUE(level["opponent_finish_s"].is_number());
    const double lead = level["lead_s"].get<double>();
    EXPECT_GT(lead, 0.0);
    // The lead is the opponent's finish time minus the player's, so it is above zero when the
    // player comes in first. Finishing at 30.0 against 32.5 gives 2.5.
    EXPECT_NEAR(lead, level["opponent_finish_s"].get<double>() - level["finish_s"].get<double>(),
                0.002);
    // Only one level was played from a fresh store, so its own gains and costs must explain the
    // whole move away from the starting 500.
    EXPECT_EQ(level["reward"].get<int>() + level["video"].get<int>() +
                  level["free_diamonds"].get<int>() - level["spent"].get<int>(),
              level["diamonds"].get<int>() - 500);
    const nlohmann::json report = nlohmann::json::parse(read(*o.report));
    // With one run at one slot the statistics reduce to that run: a single slot entry, a win rate
    // of 1.0 and a median equal to the one lead measured.
    ASSERT_EQ(report["by_slot"].size(), 1u);
    EXPECT_EQ(report["by_slot"][0]["slot"], 5);
    EXPECT_EQ(report["by_slot"][0]["win_rate"], 1.0);
    EXPECT_NEAR(report["by_slot"][0]["lead_s_median"].get<double>(), lead, 0.001);
}

// Plays the same seed twice with only the memory switch changed, so any other difference between
// the two outputs comes from measuring.
TEST_F(LevelRuns, MemoryFiguresAreAddedToEachLevelLineAndChangeNothingElse) {
    SimLevelsOptions o = options(2, "random", 4);
    o.json = true;
    const Run plain = sim(o);
    o.memory = true;
    const Run measured = sim(o);
    ASSERT_EQ(plain.code, 0) << plain.err;
    ASSERT_EQ(measured.code, 0) << measured.err;
    std::vector<nlohmann::json> a = jsonLines(plain.out), b = jsonLines(measured.out);
    ASSERT_EQ(a.size(), 3u) << plain.out;
    ASSERT_EQ(b.size(), a.size()) << measured.out;
    // Stops before the last entry, the summary, which is not compared here.
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        SCOPED_TRACE(b[i].dump());
        for (const char* field : {"rss_kb", "anon_kb", "heap_bytes"}) {
            EXPECT_FALSE(a[i].contains(field)) << field << " only when asked for";
            ASSERT_TRUE(b[i].contains(field)) << field;
            EXPECT_GT(b[i][field].get<long long>(), 0) << field;
        }
        // Anonymous pages are a part of the resident set, so their figure can't be the larger one.
        EXPECT_LE(b[i]["anon_kb"].get<long long>(), b[i]["rss_kb"].get<long long>());
        // The measured figures are taken out so that the rest can be compared as whole objects. A
        // further field appearing only in the measured run would fail the comparison.
        for (const char* field : {"rss_kb", "anon_kb", "heap_bytes"}) b[i].erase(field);
        EXPECT_EQ(b[i], a[i]);
    }
}

TEST_F(LevelRuns, OneSeedGivesTheSameReportAloneAsInARangeOfSeeds) {
    SimLevelsOptions alone = options(4, "random", 3);
    alone.report = (dir / "alone.json").string();
    SimLevelsOptions range = alone;
    range.report = (dir / "range.json").string();
    // A range holding just seed 3. The copied options differ only in the report path and in going
    // through the seed range, so the reports must match byte for byte.
    range.seeds = "3-3";
    range.jobs = 1;
    ASSERT_EQ(sim(alone).code, 0);
    ASSERT_EQ(sim(range).code, 0);
    const std::string report = read(*alone.report);
    // Guards the comparison below: two missing reports would both read as empty and so count as
    // equal.
    EXPECT_NE(report.find("\"runs\": 1"), std::string::npos) << report;
    EXPECT_EQ(report, read(*range.report));
}

TEST_F(LevelRuns, ARecordedRunPlaysAgainTheSameAndADamagedOneIsRefused) {
    SimLevelsOptions o = options(1, "skilled", 3);
    o.record = (dir / "run.replay").string();
    const Run recorded = sim(o);
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    // Replays the undamaged file first; the refusals below mean something only if the recording
    // itself is accepted.
    const Run again = replay(dir / "run.replay");
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.out.find("reproduced"), std::string::npos) << again.out;

    const std::string good = read(dir / "run.replay");
    // A file whose sum line still matches but whose run does not: another seed, re-signed.
    auto resigned = [](std::string text, const std::string& from, const std::string& to) {
        // Drops the old sum line, swaps the first match of the given text, then signs everything
        // that is left. The sum covers all bytes before its own line and is written as 16 hex
        // digits padded with zeros. If the text to replace isn't found, the result is the good
        // recording again and the caller's check for an error fails.
        text = text.substr(0, text.rfind("sum "));
        const std::size_t at = text.find(from);
        if (at != std::string::npos) text.replace(at, from.size(), to);
        char sum[40];
        std::snprintf(sum, sizeof sum, "sum %016llx\n",
                      static_cast<unsigned long long>(fnv1a(text.data(), text.size())));
        return text + sum;
    };
    std::string flipped = good;
    // Puts a different character in the middle whatever stood there: '1' becomes '2', and anything
    // else becomes '1'. The length stays the same, so the file is not taken for a truncated one.
    flipped[good.size() / 2] = flipped[good.size() / 2] == '1' ? '2' : '1';
    std::string versioned = good;
    // The sum is left as it was and no longer matches, yet the version is what must be reported.
    // The version therefore has to be looked at before the sum.
    versioned.replace(0, std::string("brainlane-replay 1").size(), "brainlane-replay 7");
    struct Case {
        const char* what;
        std::string text;
        std::string line;
    };
    const std::string file = (dir / "bad.replay").string();
    // Cutting 5 bytes takes the newline and the last four hex digits, so a partial sum line must
    // count as a missing one. The changed build is re-signed, since otherwise the sum would be
    // refused first.
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 3),
         "truncated: the closing sum line is missing"},
        {"cut inside the sum", good.substr(0, good.size() - 5),
         "truncated: the closing sum line is missing"},
        {"a byte altered", flipped, "altered: its contents do not match its sum line"},
        {"another version", versioned, "format version 7, this program reads version 1"},
        {"another build", resigned(good, "build " + buildId(), "build 0123456789abcdef"),
         "recorded by build 0123456789abcdef, this program is build " + buildId()},
        {"not a replay", "hello\n",
         "not a replay file (it does not start with \"brainlane-replay\")"},
        {"an empty file", "", "not a replay file (it does not start with \"brainlane-replay\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(file, c.text);
        const Run r = replay(file);
        EXPECT_EQ(r.code, 1);
        // The whole message is compared, so each refusal is exactly one line that names the file.
        EXPECT_EQ(r.err, "brainlane replay: " + file + ": " + c.line + "\n");
    }

    // Another seed draws other doors and gates: the run parts from the recording, and the
    // line says where.
    write(file, resigned(good, "seed 3\n", "seed 4\n"));
    // The newline in the replaced text pins the whole number, so "seed 3" can't match the start of
    // a longer seed. With a valid sum and the right build, the file gets as far as being played,
    // and the fault shows only there.
    const Run parted = replay(file);
    EXPECT_EQ(parted.code, 1);
    EXPECT_NE(parted.err.find("the run differs from the recording first at frame "),
              std::string::npos)
        << parted.err;
}

TEST_F(LevelRuns, SeedsSplitAmongWorkersGiveTheSameReport) {
    std::string reports[2];
    // One worker gives the reference and two give the split; everything else is the same for both.
    for (int jobs : {1, 2}) {
        SimLevelsOptions o = options(1, "skilled", 1);
        o.seeds = "1-2";
        o.slot = 2;  // each worker's fresh store starts there
        o.jobs = jobs;
        o.json = true;
        o.report = (dir / ("report-" + std::to_string(jobs) + ".json")).string();
        const Run r = sim(o);
        ASSERT_EQ(r.code, 0) << r.err;
        // Kept as raw text, so the comparison after the loop also covers the order of fields and
        // the way numbers are written.
        reports[jobs == 1 ? 0 : 1] = read(*o.report);
        const std::vector<nlohmann::json> lines = jsonLines(r.out);
        ASSERT_EQ(lines.size(), 3u) << r.out;
        for (int i = 0; i < 2; ++i) {
            const nlohmann::json& l = lines[static_cast<std::size_t>(i)];
            // Level lines must come in seed order, 1 and then 2, with either number of workers.
            EXPECT_EQ(l["seed"], i + 1);
            EXPECT_EQ(l["slot"], 2);
            // Finish times come back from the workers as they were measured.
            EXPECT_NEAR(l["lead_s"].get<double>(),
                        l["opponent_finish_s"].get<double>() - l["finish_s"].get<double>(), 0.002);
        }
    }
    EXPECT_EQ(reports[0], reports[1]);
    const nlohmann::json report = nlohmann::json::parse(reports[0]);
    // Equal reports could both be wrong, so one of them is also checked for two runs, both counted
    // under the same level and slot.
    EXPECT_EQ(report["runs"], 2);
    EXPECT_EQ(report["by_level"][0]["played"], 2);
    EXPECT_EQ(report["by_slot"][0]["slot"], 2);
    EXPECT_TRUE(report["by_slot"][0]["lead_s_median"].is_number());
    // The histogram maps each reward to the number of runs that got it. The counts must add up to
    // 2, so that each run is counted once, whether the two rewards are equal or not.
    long paid = 0;
    for (const auto& [reward, n] : report["by_level"][0]["reward_histogram"].items())
        paid += n.get<long>();
    EXPECT_EQ(paid, 2);
}

}  // namespace
}  // namespace bl
