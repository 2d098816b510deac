// The effects obstacles and targets spawn by template name, from a small scene file with the
// templates beside it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/obstacles/obstacle_system.h"
#include "runtime/scene/json_scene_source.h"
#include "tests/support/json_scene.h"
#include "tests/support/race_world.h"

namespace bl {
namespace {

// Glass under groups that start green shatters when the first reset tells it, 0.3 s in; a
// ball tank under a red group loses its glass at the same moment. The target beside them
// waits for a ball.
const char* kRange = R"({
  "scene": "Range",
  "objects": [
    { "id": "glass", "name": "Glass",
      "transform": { "position": [2, 0, 7], "rotation": [0, 90, 0] },
      "components": [ { "type": "GlassObstacle", FLAGS
                        "glasses": [ { "ref": "pane1" }, { "ref": "pane2" } ] } ],
      "children": [ { "id": "pane1", "name": "Pane" }, { "id": "pane2", "name": "Pane" } ] },
    { "name": "GlassGroup",
      "components": [ { "type": "ObstacleSystem", "isCurrentlyRed": false,
                        "obstacle": { "ref": "glass" } } ] },
    { "id": "tank", "name": "Tank",
      "components": [ { "type": "BallTank", "glasses": [ { "ref": "tankGlass" } ] } ],
      "children": [ { "id": "tankGlass", "name": "TankGlass" } ] },
    { "name": "TankGroup",
      "components": [ { "type": "ObstacleSystem", "isCurrentlyRed": true,
                        "obstacle": { "ref": "tank" } } ] },
    { "id": "plain", "name": "Plain", "components": [ { "type": "Obstacle" } ] },
    { "id": "targetGroup", "name": "TargetGroup",
      "components": [ { "type": "ObstacleSystem", "isCurrentlyRed": true,
                        "obstacle": { "ref": "plain" } } ] },
    { "name": "Target", "tag": "Target",
      "transform": { "position": [-3, 1, 5], "rotation": [0, 45, 0] },
      "components": [ { "type": "BoxCollider", "size": [1, 1, 0.2] },
                      { "type": "Target",
                        "obstacleSystem": { "ref": "targetGroup", "component": "ObstacleSystem" } } ] }
  ] })";

// Builds the scene and template files in memory. The flags land between two JSON members, so the
// text must be empty or end with a comma, as in "Small_Glass_Side2": true, before the list of
// glasses.
std::map<std::string, std::string> rangeFiles(const std::string& flags) {
    std::string scene = kRange;
    scene.replace(scene.find("FLAGS"), 5, flags);
    std::map<std::string, std::string> files{{"scenes/build.json", R"({"scenes": ["Range"]})"},
                                             {"scenes/Range.json", scene}};
    // Each template holds nothing but its own name, which is enough for a spawned copy to be found
    // by that name later.
    for (const char* name :
         {"Magic_Goal", "Small_Glass", "Small_Glass_side1", "Small_Glass_side2", "Win_BrokenGlass"})
        files[std::string("prefabs/") + name + ".json"] =
            std::string(R"({ "name": ")") + name + R"(" })";
    return files;
}

struct Range {
    test::RaceWorld g;
    std::unique_ptr<JsonSceneSource> source;

    explicit Range(const std::string& flags) {
        // A constructor can't use the ASSERT macros, which return from the function, so a failed
        // load is recorded and the test carries on.
        EXPECT_TRUE(test::loadJsonScene(g.world, rangeFiles(flags), "Range", source));
    }
    // Matches the whole name, so Small_Glass doesn't pick up Small_Glass_side1. Objects that are
    // switched off, themselves or through a parent, are left out, so a pane counts as gone whether
    // it was removed or only hidden.
    std::vector<GameObject*> named(const std::string& name) const {
        std::vector<GameObject*> out;
        for (const auto& o : g.world.objects())
            if (o->name == name && o->activeInHierarchy()) out.push_back(o.get());
        return out;
    }
};

TEST(ObstacleEffects, GlassShattersWithTheChosenEffectAtTheObstacleOnFirstGreenReset) {
    struct Case {
        const char* flags;
        const char* effect;
    };
    // Rows with two flags fix the precedence: Small_Glass beats Side1, and Side1 beats Side2. With
    // no flag set the effect is Win_BrokenGlass.
    const Case cases[] = {
        {"", "Win_BrokenGlass"},
        {R"("Small_Glass": true, "Small_Glass_Side1": true,)", "Small_Glass"},
        {R"("Small_Glass_Side1": true, "Small_Glass_Side2": true,)", "Small_Glass_side1"},
        {R"("Small_Glass_Side2": true,)", "Small_Glass_side2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        Range r(c.flags);
        r.g.frames(15);  // 0.25 s: not yet told
        EXPECT_EQ(r.named("Pane").size(), 2u);
        EXPECT_EQ(r.named("TankGlass").size(), 1u);
        // Twenty frames in all make 0.33 s, just past the 0.3 s at which the group tells its
        // obstacle.
        r.g.frames(5);
        EXPECT_TRUE(r.named("Pane").empty());
        EXPECT_TRUE(r.named("TankGlass").empty());
        // The tank has lost its glass by now too, so a count of two also shows that it adds no
        // shards of this kind.
        const std::vector<GameObject*> shards = r.named(c.effect);
        ASSERT_EQ(shards.size(), 2u);  // one per pane, both at the obstacle
        for (GameObject* s : shards) {
            EXPECT_EQ(s->transform().position(), Vector3(2, 0, 7));
            // The yaw is compared with a tolerance because it is worked out from a stored
            // rotation, while the position is expected to match exactly.
            EXPECT_NEAR(s->transform().eulerAngles().y, 90.0f, 1e-3f);
        }
    }
}

TEST(ObstacleEffects, ATargetHitShowsItsEffectAtTheTargetWithoutItsRotation) {
    Range r("");
    // Lets the group's first reset finish. A hit before 0.2 s would have its colour change undone
    // when the reset restores the scene's red.
    r.g.frames(20);
    EXPECT_TRUE(r.named("Magic_Goal").empty());
    // The ball starts 2 units in front of the target's centre at 10 units a second, so it arrives
    // within about 0.2 s, well inside the half second that follows.
    test::flyingBall(r.g.world, "EnemyBall", {-3.0f, 1.0f, 3.0f}, {0.0f, 0.0f, 10.0f});
    r.g.seconds(0.5f);
    const std::vector<GameObject*> goals = r.named("Magic_Goal");
    // Stops the test here if the effect is missing, since the lines below index the first element.
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(goals[0]->transform().position(), Vector3(-3, 1, 5));
    // For a unit quaternion w = 1 means no rotation. Had the effect taken over the target's 45
    // degree yaw, w would be cos 22.5°, about 0.92.
    EXPECT_EQ(goals[0]->transform().rotation().w, 1.0f);
    // The group starts red in the scene, so reading green here shows that the same hit also
    // flipped it.
    EXPECT_FALSE(r.named("TargetGroup")[0]->getComponent<ObstacleSystem>()->GetIsCurrentlyRed());
}

}  // namespace
}  // namespace bl
