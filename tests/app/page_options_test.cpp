/*
 * Checks how the query string of the web page becomes play options. Good queries are read into a
 * fresh or reused options object and compared field by field. Bad ones must return false with one
 * exact error line and leave the caller's options as they were.
 */
#include "app/web/page_options.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

TEST(PageOptionsTest, ReadsTheOptionsOfPlay) {
    PageOptions o;
    std::string error;
    ASSERT_TRUE(parsePageOptions(
        "?autopilot=skilled&fixed-step&levels=3&seed=42&frames-per-tick=8&frames=900", o, error))
        << error;
    ASSERT_TRUE(o.autopilot.has_value());
    EXPECT_EQ(*o.autopilot, AutopilotKind::Skilled);
    EXPECT_TRUE(o.fixedStep);
    EXPECT_EQ(o.levels, 3);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.framesPerTick, 8);
    EXPECT_EQ(o.frames, 900);

    PageOptions plain;
    // An empty query is valid and leaves the defaults, with one step a frame.
    ASSERT_TRUE(parsePageOptions("", plain, error));
    EXPECT_FALSE(plain.autopilot.has_value());
    EXPECT_FALSE(plain.fixedStep);
    EXPECT_EQ(plain.framesPerTick, 1);
    ASSERT_TRUE(parsePageOptions("autopilot=idle&&", plain, error))
        << error;  // no '?', empty parts
    EXPECT_EQ(*plain.autopilot, AutopilotKind::Idle);
}

TEST(PageOptionsTest, RefusesBadParametersInOneLineAndKeepsTheOldOptions) {
    // Besides malformed values, the list has a seed of twenty nines, too large for 64 bits, and 65
    // steps, one past the limit. Four steps are within the limit but refused because fixed-step is
    // absent.
    const struct {
        const char* query;
        const char* error;
    } cases[] = {
        {"?autopilot=clever", "?autopilot: clever is not skilled, random or idle"},
        {"?autopilot", "?autopilot: needs a value"},
        {"?levels=0", "?levels: 0 is not a whole number from 1 to 100000"},
        {"?levels=2x", "?levels: 2x is not a whole number from 1 to 100000"},
        {"?seed=-1", "?seed: -1 is not a whole number of 0 or more"},
        {"?seed=99999999999999999999",
         "?seed: 99999999999999999999 is not a whole number of 0 or more"},
        {"?fixed-step&frames-per-tick=65",
         "?frames-per-tick: 65 is not a whole number from 1 to 64"},
        {"?frames-per-tick=4",
         "?frames-per-tick: needs fixed-step (several steps a frame are fixed steps)"},
        {"?fixed-step=no", "?fixed-step: takes no value (got \"no\")"},
        {"?frames=", "?frames: needs a value"},
        {"?speed=2",
         "?speed: unknown option (autopilot, fixed-step, levels, seed, frames-per-tick, frames)"},
    };
    for (const auto& c : cases) {
        PageOptions o;
        // Some value set beforehand, so that a refused query that overwrote or reset the options
        // would show.
        o.seed = 7;
        std::string error;
        EXPECT_FALSE(parsePageOptions(c.query, o, error)) << c.query;
        EXPECT_EQ(error, c.error) << c.query;
        EXPECT_EQ(o.seed, 7u) << c.query;
    }
}

}  // namespace
}  // namespace bl
