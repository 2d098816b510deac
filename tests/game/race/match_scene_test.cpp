// A level scene file with the match frame, played through its buttons as a player would:
// start, pause, resume, and restart after a lost race.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/race/level_manager.h"
#include "game/race/ui_manager.h"
#include "game/runner/player.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui.h"
#include "runtime/scene/json_scene_source.h"
#include "tests/support/json_scene.h"
#include "tests/support/race_match.h"
#include "tests/support/race_world.h"

namespace bl {
namespace {

// Both runners begin with their Player component disabled, and the buttons reach UIManager through
// onClick entries that name the target, the component and the method. The test can therefore
// start, pause and resume the match by clicking objects instead of calling the manager.
// PauseDialog is the one object that begins inactive. The LevelManager comes last and refers back
// to both runners and the canvas by id.
const char* kLevel = R"({
  "scene": "PlayArea",
  "objects": [
    { "id": "player", "name": "Player", "tag": "Player",
      "components": [ { "type": "Animator" },
                      { "type": "Player", "enabled": false, "IS_Main_Player": true,
                        "animator": { "ref": "player", "component": "Animator" } } ] },
    { "id": "enemy", "name": "Enemy", "tag": "Enemy", "transform": { "position": [1, 0, 0] },
      "components": [ { "type": "Animator" },
                      { "type": "Player", "enabled": false, "ballPrefab": "Carried",
                        "positionOfBall": { "ref": "hand" },
                        "animator": { "ref": "enemy", "component": "Animator" } } ],
      "children": [ { "id": "hand", "name": "Hand", "transform": { "position": [0, 1, 0.5] } } ] },
    { "id": "ui", "name": "Canvas",
      "components": [ { "type": "UIManager",
          "startButton": { "ref": "start" }, "restartButton": { "ref": "fail" },
          "Gameplay_Obj": { "ref": "play" }, "LevelWin_Obj": { "ref": "win" },
          "Quit_Dialog": { "ref": "quit" }, "RateUS_Dialog": { "ref": "rate" },
          "Pause_Dialog": { "ref": "pause" } } ],
      "children": [
        { "id": "start", "name": "StartPanel", "components": [ { "type": "Button", "onClick": [
            { "target": "ui", "component": "UIManager", "method": "StartGame" } ] } ] },
        { "id": "fail", "name": "FailDialog", "components": [ { "type": "Button", "onClick": [
            { "target": "ui", "component": "UIManager", "method": "RestartGame" } ] } ] },
        { "id": "play", "name": "Gameplay", "components": [ { "type": "Button", "onClick": [
            { "target": "ui", "component": "UIManager", "method": "BT_PauseGame" } ] } ] },
        { "id": "win", "name": "WinDialog" },
        { "id": "quit", "name": "QuitDialog", "components": [ { "type": "Button", "onClick": [
            { "target": "ui", "component": "UIManager", "method": "BT_Quit_YES" } ] } ] },
        { "id": "rate", "name": "RateDialog" },
        { "id": "pause", "name": "PauseDialog", "active": false, "components": [
            { "type": "Button", "onClick": [
              { "target": "ui", "component": "UIManager", "method": "BT_ResumeGame" } ] } ] } ] },
    { "name": "Match", "components": [ { "type": "LevelManager",
        "player": { "ref": "player", "component": "Player" },
        "enemy": { "ref": "enemy", "component": "Player" },
        "uiManager": { "ref": "ui", "component": "UIManager" } } ] }
  ] })";

// Members are destroyed in reverse order, so the scene source goes before the world it was loaded
// into.
struct Level {
    test::RaceWorld g;
    std::unique_ptr<JsonSceneSource> source;
    std::vector<std::string> loaded;

    // The build list names Loading as well as PlayArea because restarting goes through Loading, so
    // that scene needs a file even though it holds no objects.
    Level() {
        SceneSourceOpenResult opened = JsonSceneSource::fromFiles({
            {"scenes/build.json", R"({"scenes": ["Loading", "PlayArea"]})"},
            {"scenes/Loading.json", R"({ "scene": "Loading", "objects": [] })"},
            {"scenes/PlayArea.json", kLevel},
            {"prefabs/Carried.json", R"({ "name": "Carried", "tag": "EnemyBall" })"},
        });
        // The callback captures this, so a Level has to stay where it was built. It is set before
        // the first load, and the test reads just the last entry, so earlier ones do not matter.
        g.world.onSceneLoaded = [this](const std::string& s) { loaded.push_back(s); };
        // A constructor cannot use the ASSERT macros, since they return a value-less result from
        // the function, so a failed load is recorded here and the test stops on its own check of
        // source.
        EXPECT_TRUE(test::loadJsonScene(g.world, std::move(opened), "PlayArea", source));
        g.frames(1);
    }
    // Shown or hidden, by name; the level holds one object of each name.
    GameObject& named(const std::string& name) {
        // The search goes by name through the world's own object list, which also holds inactive
        // objects. That is how StartPanel can still be inspected after it has been hidden.
        for (const auto& o : g.world.objects())
            if (o->name == name) return *o;
        ADD_FAILURE() << "no object " << name;
        // A reference has to be returned even after the failure is recorded, so the first object
        // stands in. This needs a world with at least one object.
        return *g.world.objects().front();
    }
    // The name must belong to an object with a Button, as the result of getComponent is
    // dereferenced directly. WinDialog and RateDialog have none.
    bool click(const std::string& name) { return named(name).getComponent<Button>()->click(); }
    Player& runner(const std::string& name) { return *named(name).getComponent<Player>(); }
};

TEST(MatchScene, ButtonsStartPauseResumeAndRestartTheLevel) {
    Level level;
    ASSERT_TRUE(level.source);
    EXPECT_FALSE(level.runner("Player").enabled());
    // Clicks are asserted because each later step depends on the state the previous button left
    // behind.
    ASSERT_TRUE(level.click("StartPanel"));
    EXPECT_TRUE(level.runner("Player").enabled());
    EXPECT_TRUE(level.runner("Enemy").enabled());
    EXPECT_TRUE(level.runner("Enemy").GetHaveBallNow());
    EXPECT_FALSE(level.named("StartPanel").activeSelf());

    ASSERT_TRUE(level.click("Gameplay"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The position is taken after pausing, so the exact comparison below shows that a full second
    // of frames moves the runner by nothing at all.
    const float z = level.named("Player").transform().position().z;
    level.g.seconds(1.0f);
    EXPECT_EQ(level.named("Player").transform().position().z, z);
    ASSERT_TRUE(level.click("PauseDialog"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    level.g.seconds(1.0f);
    // More than 1.5 units in one second shows that the runner is really running again, without
    // tying the test to its exact speed.
    EXPECT_GT(level.named("Player").transform().position().z, z + 1.5f);

    // The loss is reported straight to the level manager, which saves running a whole race to get
    // the fail dialog's button into play.
    FindObjectOfType<LevelManager>()->OnLose();
    level.g.seconds(1.1f);
    ASSERT_TRUE(level.click("FailDialog"));
    level.g.frames(1);
    // RestartGame leads to the Loading scene, not directly back to PlayArea.
    EXPECT_EQ(level.loaded.back(), "Loading");
}

}  // namespace
}  // namespace bl

namespace bl {
namespace {

// Pads and stoppers find the match's runners on every contact step; a match that is gone
// (the next level's scene) or switched off is never the one they get.
TEST(MatchRunnerLookup, FollowsTheMatchThatIsThere) {
    test::RaceWorld g;
    auto first = std::make_unique<test::MatchRig>(g.world);
    // This reference stays usable further down because only the match's own object is destroyed
    // there, not the runner.
    GameObject& a = *first->player.object;
    EXPECT_EQ(matchRunnerFor(a), first->match->GetPlayer());
    EXPECT_EQ(matchRunnerFor(*first->enemy.object), first->match->GetEnemy());
    GameObject& other = g.world.createObject("Crate");
    EXPECT_EQ(matchRunnerFor(other), nullptr) << "neither runner's tag";

    first->match->gameObject().setActive(false);
    EXPECT_EQ(matchRunnerFor(a), nullptr) << "a switched-off match is not found";
    first->match->gameObject().setActive(true);
    EXPECT_EQ(matchRunnerFor(a), first->match->GetPlayer());

    Destroy(first->match->gameObject());
    // Destroy takes effect during the frame that follows, so the lookup is checked only after one
    // has run.
    g.frames(1);
    EXPECT_EQ(matchRunnerFor(a), nullptr) << "the destroyed match is not held on to";
    // A second match in the same world must be found by the same lookup, which would fail if the
    // first answer were remembered.
    test::MatchRig second(g.world);
    EXPECT_EQ(matchRunnerFor(*second.player.object), second.match->GetPlayer());
}

}  // namespace
}  // namespace bl
