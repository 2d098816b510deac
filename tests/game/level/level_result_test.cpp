// The level result from a small level scene: the win dialog that advances the saved level
// once and shows the reward, the collect buttons, the video bonus frozen by the reward meter,
// the skip-level reward, the diamond fly-in and the reload into the next level.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/race/level_manager.h"
#include "game/race/ui_manager.h"
#include "game/runner/player.h"
#include "platform/animation.h"
#include "platform/core/scene.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "runtime/scene/json_scene_source.h"
#include "tests/support/json_scene.h"
#include "tests/support/race_world.h"
#include "tests/support/sound_rig.h"

namespace bl {
namespace {

// REST is where the meter's needle clip leaves the needle, in degrees about z.
const char* kLevel = R"({
  "scene": "PlayArea",
  "objects": [
    { "id": "level", "name": "Level", "components": [ { "type": "playArea",
        "Win_Reward_TXT": { "ref": "winReward" }, "Collect_Reward_TXT": { "ref": "collectReward" },
        "CollectBonus_2x_TXT": { "ref": "bonus" }, "Diamond_Anim_Obj_Home_SC": { "ref": "flyIn" },
        "Touch_Disable_Obj": { "ref": "blocker" }, "Gift_Box": { "ref": "gift" },
        "open_Gift_img": "Gift_Open", "Arrow_MTR_OBJ": { "ref": "arrow" } } ] },
    { "id": "player", "name": "Player", "tag": "Player",
      "components": [ { "type": "Animator" },
                      { "type": "Player", "enabled": false, "IS_Main_Player": true,
                        "animator": { "ref": "player", "component": "Animator" } } ] },
    { "id": "enemy", "name": "Enemy", "tag": "Enemy", "transform": { "position": [1, 0, 0] },
      "components": [ { "type": "Animator" },
                      { "type": "Player", "enabled": false, "ballPrefab": "Carried",
                        "positionOfBall": { "ref": "enemy" },
                        "animator": { "ref": "enemy", "component": "Animator" } } ] },
    { "id": "ui", "name": "Canvas",
      "components": [ { "type": "UIManager",
          "startButton": { "ref": "start" }, "restartButton": { "ref": "fail" },
          "Gameplay_Obj": { "ref": "play" }, "LevelWin_Obj": { "ref": "win" },
          "Quit_Dialog": { "ref": "quit" }, "RateUS_Dialog": { "ref": "rate" },
          "Pause_Dialog": { "ref": "pause" } } ],
      "children": [
        { "id": "start", "name": "StartPanel" },
        { "id": "fail", "name": "FailDialog", "children": [
          { "name": "Skip", "components": [ { "type": "Button", "onClick": [
            { "target": "level", "component": "playArea",
              "method": "WatchVideo_To_SkipLEVEL" } ] } ] } ] },
        { "id": "play", "name": "Gameplay" }, { "id": "quit", "name": "QuitDialog" },
        { "id": "rate", "name": "RateDialog" },
        { "id": "pause", "name": "PauseDialog", "active": false },
        { "id": "win", "name": "WinDialog", "children": [
          { "id": "winReward", "name": "WinReward", "components": [ { "type": "Text" } ] },
          { "id": "collectReward", "name": "CollectReward", "components": [ { "type": "Text" } ] },
          { "id": "bonus", "name": "Bonus", "components": [ { "type": "Text" } ] },
          { "id": "gift", "name": "Gift", "components": [ { "type": "RawImage" } ] },
          { "name": "Collect", "components": [ { "type": "Button", "onClick": [
            { "target": "level", "component": "playArea", "method": "BT_Collect_Reward" } ] } ] },
          { "name": "Video", "components": [ { "type": "Button", "onClick": [
            { "target": "level", "component": "playArea",
              "method": "WatchVideo_To_2X_Reward" } ] } ] },
          { "id": "arrow", "name": "Arrow",
            "components": [ { "type": "Animation", "clips": ["swing"], "clipLengths": [1],
                              "playAutomatically": true, "rotationClip": "swing",
                              "rotationKeys": [[0, 0, -80], [0, 0, REST]] },
                            { "type": "Meter_Reward_Manager" } ] } ] },
        { "id": "blocker", "name": "Blocker" },
        { "name": "Total_Coin_TXT", "components": [ { "type": "Text" }, { "type": "TEXT_Update_Label" } ] },
        { "id": "flyIn", "name": "FlyIn", "active": false,
          "components": [ { "type": "Animation", "clips": ["fly"] } ],
          "children": [ { "name": "FlyInLabel", "components": [ { "type": "Text" } ] } ] } ] },
    { "name": "Match", "components": [ { "type": "LevelManager",
        "player": { "ref": "player", "component": "Player" },
        "enemy": { "ref": "enemy", "component": "Player" },
        "uiManager": { "ref": "ui", "component": "UIManager" } } ] }
  ] })";

// A running level built from kLevel, with the saved progress chosen by the test. The sound rig is
// declared after the world because it is built on it. The scene source is a member so that it
// lives as long as the fixture, and loaded collects the names of scenes loaded later.
struct Level {
    test::RaceWorld g;
    test::SoundRig sounds{g};
    std::unique_ptr<JsonSceneSource> source;
    std::vector<std::string> loaded;

    // `slot` and `shown` are the saved level before the scene starts; `diamonds` the balance.
    explicit Level(int slot = 1, int shown = 1, int diamonds = 500, float rest = 30.0f) {
        // The saved values are written before the scene is loaded, so its components start from
        // them.
        Settings::SetInt(keys::GAME_LEVEL_Direct1, keys::kOneTimeDone);
        Settings::SetInt(keys::GAME_LEVEL, slot);
        Settings::SetInt(keys::DISPLAY_LVL_NUMBER, shown);
        Settings::SetInt(keys::TOTAL_DIAMOND, diamonds);
        std::string scene = kLevel;
        // REST occurs once in the text and is replaced by the resting angle, for example
        // 30.000000. If the marker were renamed, find would return npos and replace would throw.
        scene.replace(scene.find("REST"), 4, std::to_string(rest));
        SceneSourceOpenResult opened = JsonSceneSource::fromFiles({
            {"catalogue.json", R"({ "textures": { "Gift_Open": { "width": 4, "height": 4 } } })"},
            {"scenes/build.json", R"({"scenes": ["Loading", "PlayArea"]})"},
            {"scenes/Loading.json", R"({ "scene": "Loading", "objects": [] })"},
            {"scenes/PlayArea.json", scene},
            {"prefabs/Carried.json", R"({ "name": "Carried", "tag": "EnemyBall" })"},
        });
        // An ASSERT macro returns from its function and cannot be used in a constructor, so a
        // failed load is reported with EXPECT.
        EXPECT_TRUE(test::loadJsonScene(g.world, std::move(opened), "PlayArea", source));
        // The hook is set after the first load, so PlayArea is not recorded and an empty list
        // means the level has not been left.
        g.world.onSceneLoaded = [this](const std::string& s) { loaded.push_back(s); };
        g.frames(1);
    }
    playArea& level() const { return *playArea::instance; }
    // Returns the first object with the name, so names looked up by the tests must be unique in
    // the scene. A missing name is reported as a failure, and the world's first object is returned
    // because the function must yield a reference.
    GameObject& named(const std::string& name) const {
        for (const auto& o : g.world.objects())
            if (o->name == name) return *o;
        ADD_FAILURE() << "no object " << name;
        return *g.world.objects().front();
    }
    std::string text(const std::string& name) const {
        return named(name).getComponent<Text>()->text;
    }
    // Passes on whether the button took the click, so a test can require that it did or ignore the
    // answer.
    bool click(const std::string& name) { return named(name).getComponent<Button>()->click(); }
    // The gates' lists as the runner left them; the tally folds them within 0.1 s.
    void passGates(std::vector<int> numbers, std::vector<std::string> operators) {
        level().NUMBER = std::move(numbers);
        level().OPERATOR = std::move(operators);
        g.frames(7);
    }
    // The runner meets both win markers, a "GameWin" volume and a "LevelEndCubes" block, and
    // the win dialog opens 1.2 s later.
    void winTwice() {
        // The contact handlers are called directly, so the win does not depend on physics moving
        // the runner into the markers.
        Player& runner = *named("Player").getComponent<Player>();
        GameObject& volume = g.world.createObject("GameWinVolume");
        volume.tag = "GameWin";
        BoxCollider& trigger = volume.addComponent<BoxCollider>();
        trigger.setTrigger(true);
        runner.OnTriggerEnter(trigger);
        GameObject& cubes = g.world.createObject("EndCubes");
        cubes.tag = "LevelEndCubes";
        Collision contact;
        contact.gameObject = &cubes;
        runner.OnCollisionEnter(contact);
        // The wait ends 0.05 s after the dialog opens, early enough for a test to see the meter's
        // needle near the start of its swing.
        g.seconds(1.25f);
    }
    int diamonds() const { return Settings::GetInt(keys::TOTAL_DIAMOND); }
};

TEST(LevelResult, TwoWinContactsAdvanceTheSavedLevelOnceAndShowTheReward) {
    struct Case {
        int slot, shown, slotAfter, shownAfter;
    };
    // After slot 10 the saved slot goes back to 6, while the shown number keeps counting to 11.
    // The 7 and 23 pair shows that the two advance by one each even when they differ.
    const Case cases[] = {{1, 1, 2, 2}, {9, 9, 10, 10}, {10, 10, 6, 11}, {7, 23, 8, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Level l(c.slot, c.shown);
        l.passGates({7, 9}, {"-"});
        l.winTwice();
        // The extra second leaves time for a second win to show itself as another advance or
        // another win sound.
        l.g.seconds(1.0f);
        EXPECT_EQ(Settings::GetInt(keys::GAME_LEVEL), c.slotAfter);
        EXPECT_EQ(Settings::GetInt(keys::DISPLAY_LVL_NUMBER), c.shownAfter);
        EXPECT_TRUE(l.named("WinDialog").activeSelf());
        EXPECT_EQ(l.level().Final_Collect_RWD_Value, 0) << "a result of -2 pays nothing";
        EXPECT_EQ(l.text("WinReward"), "0");
        EXPECT_EQ(l.text("CollectReward"), "0");
        EXPECT_EQ(l.g.audio.plays("Win"), 1);
    }
}

TEST(LevelResult, TheWinDialogAdvancesOnlyWhenItOpens) {
    Level l(3, 3);
    l.passGates({6}, {});
    // With one gate of 6 and zone 6 the factor is 1 + 5 / 5 = 2, so the dialog has to show 12.
    l.level().Cur_Reward_Multiply = 6;  // the zone reached scales the payout by 2
    Player& runner = *l.named("Player").getComponent<Player>();
    GameObject& cubes = l.g.world.createObject("EndCubes");
    cubes.tag = "LevelEndCubes";
    Collision contact;
    contact.gameObject = &cubes;
    runner.OnCollisionEnter(contact);
    // 1.1 s lies before the opening and the further 0.15 s brings the total to 1.25 s, so the two
    // sets of checks stand on either side of the 1.2 s delay.
    l.g.seconds(1.1f);
    EXPECT_EQ(Settings::GetInt(keys::GAME_LEVEL), 3);
    EXPECT_EQ(l.level().Final_Collect_RWD_Value, 1) << "no reward fixed before the dialog";
    l.g.seconds(0.15f);
    // The slot moves from 3 to 4 with the dialog and not with the contact, so leaving the level in
    // between would not count it as won.
    EXPECT_EQ(Settings::GetInt(keys::GAME_LEVEL), 4);
    EXPECT_EQ(l.text("WinReward"), "12");
    EXPECT_FLOAT_EQ(l.level().TEMP_REWARD_Multiply, 2.0f);
}

// The zone the runner ended on scales the gates' result by 1 + (m - 1) / 5, in whole
// diamonds, halves away from zero; the dialog, the bonus and the collect all use that sum.
TEST(LevelResult, TheZoneReachedScalesTheReward) {
    struct Case {
        std::vector<int> numbers;
        std::vector<std::string> operators;
        int zone;
        int reward;
    };
    // 15 in zone 2 is 15 x 1.2 = 18, and 5 * 3 in zone 4 is 15 x 1.6 = 24. For rounding, 7 in zone
    // 8 is 16.8 and pays 17, while 1 in zone 2 is 1.2 and pays 1. 2 - 9 is negative, so even zone
    // 10 pays 0.
    const Case cases[] = {
        {{15}, {}, 1, 15}, {{15}, {}, 2, 18}, {{5, 3}, {"*"}, 4, 24}, {{3}, {}, 6, 6},
        {{7}, {}, 8, 17},  {{7}, {}, 10, 20}, {{1}, {}, 2, 1},        {{2, 9}, {"-"}, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.zone) + "x pays " + std::to_string(c.reward));
        Level l(1, 1, 500, 30.0f);  // the meter comes to rest on 4
        l.passGates(c.numbers, c.operators);
        l.level().Cur_Reward_Multiply = c.zone;
        l.winTwice();
        // The needle's clip lasts 1 s from the opening of the dialog, so after this wait the meter
        // has settled and the bonus label is final.
        l.g.seconds(1.1f);
        EXPECT_EQ(l.level().Final_Collect_RWD_Value, c.reward);
        EXPECT_EQ(l.text("WinReward"), std::to_string(c.reward));
        EXPECT_EQ(l.text("CollectReward"), std::to_string(c.reward));
        // The bonus multiplies the reward after it was scaled and rounded: 7 in zone 8 shows 17 x
        // 4 = 68, not 16.8 x 4.
        EXPECT_EQ(l.text("Bonus"), std::to_string(c.reward * 4));
        ASSERT_TRUE(l.click("Collect"));
        l.g.seconds(1.3f);
        // The plain collect pays the reward alone; the bonus on show must not leak into the
        // balance.
        EXPECT_EQ(l.diamonds(), 500 + c.reward);
    }
}

TEST(LevelResult, CollectingPaysAtOnceShowsItWhenTheFlyInLandsAndThenLoadsTheNextLevel) {
    struct Case {
        const char* what;
        std::vector<int> numbers;
        std::vector<std::string> operators;
        int reward;
    };
    // The operators apply in order without precedence: 3 + 4 is 7 and times 2 is 14, where the
    // usual rules would give 11. 2 - 9 times 3 is -21 and pays 0, and a division by 0 counts as 0.
    const Case cases[] = {
        {"no gates", {}, {}, 0},
        {"one number gate", {6}, {}, 6},
        {"divided by brain power 0", {8, 0}, {"/"}, 0},
        {"below zero pays nothing", {7, 9}, {"-"}, 0},
        {"well below zero pays nothing", {2, 9, 3}, {"-", "*"}, 0},
        {"left to right", {3, 4, 2}, {"+", "*"}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level l;
        l.passGates(c.numbers, c.operators);
        l.winTwice();
        // Touches stay open until the collect, otherwise the dialog's own buttons could not be
        // pressed.
        EXPECT_FALSE(l.named("Blocker").activeSelf());
        ASSERT_TRUE(l.click("Collect"));
        EXPECT_TRUE(l.named("Blocker").activeSelf()) << "touches are blocked once collected";
        EXPECT_TRUE(l.named("FlyIn").activeSelf());
        EXPECT_EQ(l.text("FlyInLabel"), "+" + std::to_string(c.reward));
        EXPECT_EQ(l.named("FlyIn").getComponent<Animation>()->currentClip(), "fly");
        EXPECT_EQ(l.g.audio.plays("Coin"), 1);
        // The result of the second click is ignored, because only the payment matters: whether or
        // not the button takes it, the balance must not move.
        l.click("Collect");  // a second tap pays nothing more
        EXPECT_EQ(l.diamonds(), 500 + c.reward) << "stored with the collect";
        // Counted from the collect, the total label still shows the old 500 at 1.1 s, shows the
        // new sum at 1.25 s, and the Loading scene follows by 1.55 s. The stored balance is
        // already right throughout, so leaving early loses nothing.
        l.g.seconds(1.1f);
        EXPECT_EQ(l.text("Total_Coin_TXT"), "500") << "shown when the fly-in lands";
        l.g.seconds(0.15f);
        EXPECT_EQ(l.text("Total_Coin_TXT"), std::to_string(500 + c.reward));
        EXPECT_EQ(l.diamonds(), 500 + c.reward);
        EXPECT_TRUE(l.loaded.empty());
        l.g.seconds(0.3f);
        EXPECT_EQ(l.loaded, std::vector<std::string>{"Loading"});
        // Read again after the scene change, so a landing or reload that paid a second time would
        // be caught.
        EXPECT_EQ(l.diamonds(), 500 + c.reward);
    }
}

TEST(LevelResult, TheVideoBonusPaysTheRewardTimesTheFrozenMeter) {
    struct Case {
        float rest;
        int multiplier;
    };
    // The multiplier is highest with the needle at the centre, 5 at 0 degrees, and falls away on
    // both sides: 4 at 30, 3 at -50 and 2 at 120.
    for (const Case c : {Case{30.0f, 4}, Case{0.0f, 5}, Case{-50.0f, 3}, Case{120.0f, 2}}) {
        SCOPED_TRACE(c.rest);
        Level l(1, 1, 500, c.rest);
        l.passGates({3, 4}, {"*"});
        l.winTwice();
        l.g.seconds(1.1f);  // the needle swings in with the dialog and comes to rest
        EXPECT_EQ(l.level().VIDEO_MTR_Multiply, c.multiplier);
        // The gates give 3 * 4 = 12, so a meter of 4 must show 48.
        EXPECT_EQ(l.text("Bonus"), std::to_string(12 * c.multiplier));
        ASSERT_TRUE(l.click("Video"));
        // The click only stores the request and stops the needle. Nothing is paid until the reward
        // method is called, which the test does itself in place of a played video.
        EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), 3);
        EXPECT_FALSE(l.named("Arrow").getComponent<Animation>()->isPlaying())
            << "the meter is frozen";
        l.level().BT_Collect_Reward_2X_Double();  // the paid video's reward
        EXPECT_EQ(l.text("FlyInLabel"), "+" + std::to_string(12 * c.multiplier));
        EXPECT_NE(l.named("Gift").getComponent<RawImage>()->texture, nullptr)
            << "the gift box opens";
        // The flag is already down after the first payout, before the event is repeated.
        EXPECT_FALSE(l.level().double_reward);
        l.level().BT_Collect_Reward_2X_Double();  // a repeated reward event pays nothing more
        l.g.seconds(1.3f);
        // With a meter of 4 the balance is 500 + 48 = 548; a second payment would make it 596.
        EXPECT_EQ(l.diamonds(), 500 + 12 * c.multiplier);
        l.g.seconds(0.3f);
        EXPECT_EQ(l.loaded, std::vector<std::string>{"Loading"});
    }
}

// A result below zero is a win that pays nothing: the labels, the bonus, the fly-in and the
// balance all show 0, with the plain collect and with the video bonus alike.
TEST(LevelResult, AWinBelowZeroNeverCostsDiamonds) {
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "video bonus" : "plain collect");
        // The needle rests at 0, where the multiplier is 5, so an unclamped result of -7 would
        // take 35 diamonds through the video bonus.
        Level l(1, 1, 500, 0.0f);
        l.passGates({2, 9}, {"-"});
        l.winTwice();
        l.g.seconds(1.1f);
        // The negative result stays in WIN_ANS_TOTAL; the limit at zero applies to what is shown
        // and paid, not to the gates' sum.
        EXPECT_EQ(l.level().WIN_ANS_TOTAL, -7) << "the gates' result itself is kept";
        EXPECT_EQ(l.text("WinReward"), "0");
        EXPECT_EQ(l.text("Bonus"), "0");
        if (video) {
            ASSERT_TRUE(l.click("Video"));
            l.level().BT_Collect_Reward_2X_Double();
        } else {
            ASSERT_TRUE(l.click("Collect"));
        }
        EXPECT_EQ(l.text("FlyInLabel"), "+0");
        l.g.seconds(1.3f);
        EXPECT_EQ(l.diamonds(), 500);
    }
    // Nor does a fly-in asked for a negative amount by any other caller.
    Level l;
    // Called directly, without a win, so the fly-in has to limit the amount itself and cannot lean
    // on the level's reward being limited earlier.
    l.level().Collect_Diamond_Anim_HomeScreen(-4.0f);
    EXPECT_EQ(l.text("FlyInLabel"), "+0");
    l.g.seconds(1.3f);
    EXPECT_EQ(l.diamonds(), 500);
}

TEST(LevelResult, TheMeterFollowsTheNeedleUntilTheVideoIsAskedFor) {
    // The needle swings from -80 to 80 in one second, so the meter passes from its low end through
    // the centre and out again.
    Level l(1, 1, 500, 80.0f);
    l.passGates({5}, {});
    l.winTwice();  // the needle starts its swing at -80 as the dialog opens
    // The dialog has been open for only about 0.05 s, so the needle is still near -80 and the
    // multiplier is low.
    EXPECT_EQ(l.level().VIDEO_MTR_Multiply, 2);
    // Together with the 0.05 s already spent this is 0.5 s, half of the swing.
    l.g.seconds(0.45f);  // near 0: the centre of the scale
    ASSERT_TRUE(l.click("Video"));
    const int frozen = l.level().VIDEO_MTR_Multiply;
    EXPECT_EQ(frozen, 5);
    // Without the freeze the needle would have run on to 80 by now and taken the multiplier away
    // from 5.
    l.g.seconds(1.0f);
    EXPECT_EQ(l.level().VIDEO_MTR_Multiply, frozen);
}

TEST(LevelResult, CollectsCountTowardsTheRatePromptAndTheNewItemFlag) {
    struct Case {
        int rateOpen, rateClick, newCheck;
        int rateOpenAfter, showRate, newCheckAfter, newOpen;
    };
    // The first three numbers are the saved state and the other four are what one collect leaves.
    // In the third row the prompt count would reach 3, so it goes back to 0 and arms the prompt,
    // and the item count would reach 4, so it goes back to 0 and raises the new-item flag. In the
    // last row the prompt count simply moves on to 3.
    const Case cases[] = {
        {0, 0, 0, 1, 0, 1, 0},  // first collect only counts
        {1, 0, 2, 2, 0, 3, 0},
        {2, 0, 3, 0, 1, 0, 1},  // third collect arms the prompt; fourth wraps the item count
        {2, 1, 1, 3, 0, 2, 0},  // a player who answered the prompt is never asked again
    };
    for (const Case& c : cases) {
        // Packs the three starting values into the digits of one number, so the last row is traced
        // as 211.
        SCOPED_TRACE(c.rateOpen * 100 + c.rateClick * 10 + c.newCheck);
        Level l;
        // The counts are set after the scene has started, and the collect has to read them at the
        // click.
        Settings::SetInt(keys::RATE_Dialog_Open, c.rateOpen);
        Settings::SetInt(keys::RATE_CLICK, c.rateClick);
        Settings::SetInt(keys::NEW_BTN_CHK, c.newCheck);
        // No gates are passed, so the reward is 0; a collect that pays nothing still counts.
        l.winTwice();
        ASSERT_TRUE(l.click("Collect"));
        EXPECT_EQ(Settings::GetInt(keys::RATE_Dialog_Open), c.rateOpenAfter);
        EXPECT_EQ(Settings::GetInt(keys::SHOW_RATEUS_DIALOG), c.showRate);
        EXPECT_EQ(Settings::GetInt(keys::NEW_BTN_CHK), c.newCheckAfter);
        EXPECT_EQ(Settings::GetInt(keys::NEW_BTN_Open), c.newOpen);
    }
}

TEST(LevelResult, APaidSkipAdvancesByTheSameRuleAndReloadsAtOnceWithoutPay) {
    struct Case {
        int slot, shown, slotAfter, shownAfter;
    };
    // The first case has different slot and shown numbers and also wraps: slot 10 goes to 6 while
    // 12 becomes 13. The second is the plain step from 4 to 5.
    for (const Case c : {Case{10, 12, 6, 13}, Case{4, 4, 5, 5}}) {
        SCOPED_TRACE(c.slot);
        Level l(c.slot, c.shown);
        // A gate of 9 gives the level a result, so a skip that paid by mistake would leave 509
        // rather than 500.
        l.passGates({9}, {});
        // The loss is reported straight to the LevelManager, so the runner does not have to fail
        // first.
        FindObjectOfType<LevelManager>()->OnLose();
        l.g.seconds(1.1f);  // the fail dialog carries the skip-level button
        ASSERT_TRUE(l.click("Skip"));
        EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), 6);
        EXPECT_EQ(Settings::GetInt(keys::GAME_LEVEL), c.slot) << "nothing until the video pays";
        // As with the bonus, the test calls the reward method itself; this call, not the button,
        // moves the saved level.
        l.level().BT_SkipLevel();  // the paid video's reward
        EXPECT_EQ(Settings::GetInt(keys::GAME_LEVEL), c.slotAfter);
        EXPECT_EQ(Settings::GetInt(keys::DISPLAY_LVL_NUMBER), c.shownAfter);
        // One frame is enough here, since a skip has no fly-in to wait for.
        l.g.frames(1);
        EXPECT_EQ(l.loaded, std::vector<std::string>{"Loading"});
        // Waits well past the time a fly-in takes to land, so a late payment would show in the
        // balance.
        l.g.seconds(2.0f);
        EXPECT_EQ(l.diamonds(), 500);
    }
}

TEST(LevelResult, FreeDiamondsFlyInOnTheHomeScreen) {
    Level l;
    // The same fly-in as a collect, but started without a win, so the amount is passed in and no
    // reward has been worked out.
    l.level().Collect_Diamond_Anim_HomeScreen(500.0f);
    EXPECT_EQ(l.text("FlyInLabel"), "+500");
    EXPECT_EQ(l.named("FlyIn").getComponent<Animation>()->playCount(), 1);
    // By now the fly-in has landed, and the 500 given joins the 500 the fixture starts with.
    l.g.seconds(1.25f);
    EXPECT_EQ(l.diamonds(), 1000);
    EXPECT_TRUE(l.loaded.empty()) << "free diamonds do not end the level";
}

}  // namespace
}  // namespace bl
