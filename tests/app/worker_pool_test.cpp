// The worker pool of `sim --seeds`: every item is run once and heard once, a worker held up by
// one item leaves the rest to the others, and a worker that dies is reported.
#include "app/worker_pool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace bl {
namespace {

class WorkerPool : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("brainlane-pool-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path done(std::uint64_t k) const { return dir / std::to_string(k); }

    std::filesystem::path dir;
};

TEST_F(WorkerPool, AWorkerHeldUpByOneItemLeavesTheRestToTheOthers) {
    // Item 0 waits until every other item has been run. A worker that kept a fixed share of the
    // items would hold some of them behind item 0, and item 0 would give up waiting.
    constexpr std::uint64_t kItems = 12;
    std::map<std::string, int> heard;
    std::string error;
    const PoolEnd end = runWorkerPool(
        kItems, 3,
        [&](std::uint64_t k) -> std::string {
            if (k != 0) {
                std::ofstream(done(k)) << k;
                return std::to_string(k) + "\n";
            }
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < until) {
                bool all = true;
                for (std::uint64_t i = 1; i < kItems; ++i)
                    all = all && std::filesystem::exists(done(i));
                if (all) return "0 after the others\n";
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return "0 gave up waiting\n";
        },
        [&](const std::string& line) { ++heard[line]; }, error);
    EXPECT_EQ(end, PoolEnd::Finished) << error;
    std::map<std::string, int> expected{{"0 after the others", 1}};
    for (std::uint64_t k = 1; k < kItems; ++k) expected[std::to_string(k)] = 1;
    EXPECT_EQ(heard, expected);
}

TEST_F(WorkerPool, AWorkerThatDiesIsReportedAndTheOthersFinishTheRest) {
    std::map<std::string, int> heard;
    std::string error;
    const PoolEnd end = runWorkerPool(
        8, 2,
        [&](std::uint64_t k) -> std::string {
            if (k == 2) _exit(5);
            return std::to_string(k) + "\n";
        },
        [&](const std::string& line) { ++heard[line]; }, error);
    EXPECT_EQ(end, PoolEnd::WorkerFailed);
    const std::map<std::string, int> expected{{"0", 1}, {"1", 1}, {"3", 1}, {"4", 1},
                                              {"5", 1}, {"6", 1}, {"7", 1}};
    EXPECT_EQ(heard, expected);
}

}  // namespace
}  // namespace bl
