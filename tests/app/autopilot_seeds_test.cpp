// What each autopilot achieves on the shipped levels, seed by seed: the skilled one wins
// nearly every level, one who only presses Play loses every level, a random one plays on
// through many levels without the run failing, and
// a long skilled run walks the level slots 1..10 and then 6..10 for ever while the shown level
// counts on and the balance is the first-run diamonds plus every reward paid.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_levels.h"

namespace bl {
namespace {

struct Played {
    int code;
    std::string err;
    std::vector<nlohmann::json> levels;
    nlohmann::json summary;
};

Played play(const char* pilot, int levels, std::uint64_t seed) {
    SimLevelsOptions o;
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
        if (j.contains("summary")) p.summary = j["summary"];
        else p.levels.push_back(j);
    }
    return p;
}

TEST(AutopilotSeeds, SkilledWinsNineLevelsOfTen) {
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

TEST(AutopilotSeeds, RandomPlaysThirtyLevelsWithoutAFault) {
    const Played p = play("random", 30, 1);
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.levels.size(), 30u);
}

TEST(AutopilotSeeds, LongRunCyclesTheLastFiveSlotsAndAddsUpTheRewards) {
    const Played p = play("skilled", 24, 3);
    ASSERT_EQ(p.code, 0) << p.err;
    ASSERT_EQ(p.levels.size(), 24u);
    int balance = 500, slot = 1, shown = 1;
    for (const nlohmann::json& l : p.levels) {
        SCOPED_TRACE(l.dump());
        EXPECT_EQ(l["slot"], slot);
        EXPECT_EQ(l["shown"], shown);
        balance += l["reward"].get<int>();
        EXPECT_EQ(l["diamonds"], balance);
        if (l["result"] == "won") {
            slot = slot < 10 ? slot + 1 : 6;
            ++shown;
        }
    }
    EXPECT_GE(shown, 12) << "the run got past slot 10 and came round to 6";
    EXPECT_EQ(p.summary["diamonds"], balance);
}

}  // namespace
}  // namespace bl
