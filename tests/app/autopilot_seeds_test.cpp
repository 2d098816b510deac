// What each autopilot achieves on the shipped levels, seed by seed: the skilled one wins
// nearly every level, one who only presses Play loses every level, a random one plays thirty
// levels without the run failing, and a skilled run from slot 9 walks on to 10 and
// then back to 6 (slots 6..10 repeat for ever) while the shown level counts on and the balance
// is the diamonds it started with plus every reward paid.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_levels.h"
#include "runtime/store/data_dir.h"
#include "runtime/store/sqlite_settings_store.h"

namespace bl {
namespace {

struct Played {
    int code;
    std::string err;
    std::vector<nlohmann::json> levels;
    nlohmann::json summary;
};

Played play(const char* pilot, int levels, std::uint64_t seed,
            std::optional<std::string> dataDir = {}) {
    SimLevelsOptions o;
    o.dataDir = std::move(dataDir);
    o.levels = levels;
    o.autopilot = pilot;
    o.seed = seed;
    o.json = true;
    o.assetDir = BRAINLANE_ASSET_DIR;
    std::ostringstream out, err;
    Played p;
    p.code = runSimLevels(o, out, err);
    p.err = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        if (j.contains("summary"))
            p.summary = j["summary"];
        else
            p.levels.push_back(j);
    }
    return p;
}

TEST(AutopilotSeeds, SkilledWinsNineLevelsOfTen) {
    // A few seeds here; `brainlane sim --seeds` plays many.
    for (std::uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Played p = play("skilled", 10, seed);
        ASSERT_EQ(p.code, 0) << p.err;
        ASSERT_EQ(p.levels.size(), 10u);
        EXPECT_GE(p.summary["won"].get<int>(), 9) << p.summary.dump();
    }
}

TEST(AutopilotSeeds, IdleLosesEveryLevelAndKeepsTheFirstSlotAndBalance) {
    const Played p = play("idle", 5, 1);
    ASSERT_EQ(p.code, 0) << p.err;
    ASSERT_EQ(p.levels.size(), 5u);
    for (const nlohmann::json& l : p.levels) {
        SCOPED_TRACE(l.dump());
        EXPECT_EQ(l["result"], "lost");
        EXPECT_EQ(l["slot"], 1);
        EXPECT_EQ(l["diamonds"], 500);
    }
}

// A person's hands: the same seed plays the same way each time, another seed another way, and
// it wins no more than the skilled player does.
TEST(AutopilotSeeds, CasualPlaysLikeAPersonTheSameWayEachTime) {
    const Played a = play("casual", 6, 4), b = play("casual", 6, 4), other = play("casual", 6, 5);
    const Played skilled = play("skilled", 6, 4);
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(other.code, 0) << other.err;
    ASSERT_EQ(skilled.code, 0) << skilled.err;
    EXPECT_EQ(a.levels, b.levels);
    EXPECT_NE(a.levels, other.levels);
    EXPECT_NE(a.levels, skilled.levels);
    EXPECT_LE(a.summary["won"].get<int>(), skilled.summary["won"].get<int>());
}

TEST(AutopilotSeeds, RandomPlaysThirtyLevelsWithoutAFault) {
    const Played p = play("random", 30, 1);
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.levels.size(), 30u);
}

TEST(AutopilotSeeds, LongRunCyclesTheLastFiveSlotsAndAddsUpTheRewards) {
    // Progress as a player has it after eight levels, so a short run crosses slot 10.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("brainlane-seeds-long-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        StoreOpenResult opened = SqliteSettingsStore::open(settingsStorePath(dir.string()));
        ASSERT_TRUE(opened.store) << opened.error;
        opened.store->setInt("GAME_LEVEL_Direct1", 100);
        opened.store->setInt("GAME_LEVEL", 9);
        opened.store->setInt("DISPLAY_LVL_NUMBER", 9);
        opened.store->setInt("TOTAL_DIAMOND", 500);
    }
    const Played p = play("skilled", 5, 3, dir.string());
    std::filesystem::remove_all(dir);
    ASSERT_EQ(p.code, 0) << p.err;
    ASSERT_EQ(p.levels.size(), 5u);
    int balance = 500, slot = 9, shown = 9;
    for (const nlohmann::json& l : p.levels) {
        SCOPED_TRACE(l.dump());
        EXPECT_EQ(l["slot"], slot);
        EXPECT_EQ(l["shown"], shown);
        balance += l["reward"].get<int>() + l["video"].get<int>() + l["free_diamonds"].get<int>() -
                   l["spent"].get<int>();
        EXPECT_EQ(l["diamonds"], balance);
        if (l["result"] == "won") {
            slot = slot < 10 ? slot + 1 : 6;
            ++shown;
        }
    }
    EXPECT_GE(shown, 12) << "the run got past slot 10 and came round to 6";
    EXPECT_LE(slot, 10);
    EXPECT_EQ(p.summary["diamonds"], balance);
}

}  // namespace
}  // namespace bl
