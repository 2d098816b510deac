// The shipped door sets and answers, over many draws: no guess beats the sum. The right pane
// stands on a side lane, the left and the right about as often as each other, and the right
// answer is the smallest, the middle or the largest of the three shown about equally often.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/arithmetic/door_answer_manage.h"
#include "game/arithmetic/math_door_glass.h"
#include "game/arithmetic/maths_question_manager.h"
#include "platform/core/scene.h"
#include "runtime/scene/json_scene_source.h"
#include "tests/support/race_world.h"

namespace bl::test {
namespace {

struct ShippedAssets {
    RaceWorld g;
    std::unique_ptr<JsonSceneSource> source;
    ShippedAssets() {
        SceneSourceOpenResult opened = JsonSceneSource::open(BRAINLANE_ASSET_DIR);
        if (!opened.source) {
            ADD_FAILURE() << opened.error;
            return;
        }
        source = std::move(opened.source);
        source->install(g.world);
    }
    ~ShippedAssets() {
        for (const auto& o : g.world.objects()) Destroy(*o);
        g.frames(1);
        if (source) source->uninstall();
    }
};

std::string levelName(int slot) {
    return std::string("Level_") + (slot < 10 ? "0" : "") + std::to_string(slot);
}

TEST(DoorLayouts, TheRightPaneStandsOnEachSideLaneAboutAsOftenAsTheOther) {
    ShippedAssets assets;
    ASSERT_TRUE(assets.source);
    constexpr int kSeeds = 40;
    int left = 0, right = 0;
    for (int slot = 1; slot <= 10; ++slot) {
        SCOPED_TRACE(levelName(slot));
        const Prefab* level = Resources::Load(levelName(slot));
        ASSERT_NE(level, nullptr);
        int levelLeft = 0, levelRight = 0;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            assets.g.world.random().seed_(static_cast<std::uint64_t>(seed));
            GameObject& built = Instantiate(*level);
            assets.g.frames(1);  // each set draws its shuffle as it starts
            for (const Math_Door_Glass* pane : built.getComponentsInChildren<Math_Door_Glass>()) {
                if (!pane->IS_answer) continue;
                const float x = pane->transform().position().x;
                EXPECT_LT(std::fabs(std::fabs(x) - 1.0f), 0.1f)
                    << "a right pane at x " << x << ", seed " << seed;
                (x < 0.0f ? levelLeft : levelRight) += 1;
            }
            Destroy(built);
            assets.g.frames(1);
        }
        const double share = static_cast<double>(levelRight) / (levelLeft + levelRight);
        EXPECT_GT(share, 0.25);
        EXPECT_LT(share, 0.75);
        left += levelLeft;
        right += levelRight;
    }
    const double share = static_cast<double>(right) / (left + right);
    std::printf("right panes over %d seeds: %d on x -1, %d on x +1\n", kSeeds, left, right);
    EXPECT_GT(share, 0.42) << right << " right, " << left << " left";
    EXPECT_LT(share, 0.58) << right << " right, " << left << " left";
}

TEST(DoorLayouts, TheRightAnswerIsTheSmallestTheMiddleOrTheLargestAboutEquallyOften) {
    ShippedAssets assets;
    ASSERT_TRUE(assets.source);
    const Prefab* prefab = Resources::Load("Maths_Question_Manager");
    ASSERT_NE(prefab, nullptr);
    GameObject& built = Instantiate(*prefab);
    const Maths_Question_Manager* bank = built.getComponent<Maths_Question_Manager>();
    ASSERT_NE(bank, nullptr);
    int counts[3] = {0, 0, 0};  // smallest, middle, largest
    // The pane beside the right one on the other side lane carries the first wrong answer:
    // "take the larger of the two I can reach" must not win either.
    int aboveReachable = 0, belowReachable = 0;
    for (std::size_t lv = 0; lv < bank->LVL_Answer1.size(); ++lv) {
        const auto& r = bank->LVL_Answer1[lv]->Right_Ans1;
        const auto& w2 = bank->LVL_Answer2[lv]->Wrong_Ans2;
        const auto& w3 = bank->LVL_Answer3[lv]->Wrong_Ans3;
        int levelCounts[3] = {0, 0, 0};
        for (std::size_t q = 0; q < r.size(); ++q) {
            const long a = std::atol(r[q].c_str()), b = std::atol(w2[q].c_str()),
                       c = std::atol(w3[q].c_str());
            const int place = (a > b) + (a > c);
            ++counts[place];
            ++levelCounts[place];
            (b > a ? aboveReachable : belowReachable) += 1;
        }
        // A level of three questions or more never puts every right answer in one place.
        if (r.size() >= 3) {
            for (int k = 0; k < 3; ++k)
                EXPECT_LT(levelCounts[k], static_cast<int>(r.size())) << "level " << lv + 1;
        }
    }
    const int total = counts[0] + counts[1] + counts[2];
    ASSERT_GT(total, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(counts[k] * 4, total) << "place " << k << ": " << counts[k] << " of " << total;
        EXPECT_LE(counts[k] * 12, total * 5)
            << "place " << k << ": " << counts[k] << " of " << total;
    }
    EXPECT_LE(std::abs(aboveReachable - belowReachable) * 5, total)
        << aboveReachable << " above, " << belowReachable << " below";
    std::printf(
        "right answer smallest %d, middle %d, largest %d of %d; first wrong above it %d, below "
        "%d\n",
        counts[0], counts[1], counts[2], total, aboveReachable, belowReachable);
    Destroy(built);
    assets.g.frames(1);
}

}  // namespace
}  // namespace bl::test
