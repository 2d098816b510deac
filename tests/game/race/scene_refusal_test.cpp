// Scene files that leave out a reference the race cannot run without are refused at load,
// with one line naming the file, the place and the missing field.
#include <gtest/gtest.h>

#include <string>

#include "runtime/scene/json_scene_source.h"
#include "tests/support/race_world.h"

namespace bl {
namespace {

// Each row is a component written with no fields at all, paired with the text its refusal must
// contain.
TEST(RaceSceneRefusal, MissingRequiredReferencesRefuseTheScene) {
    struct Case {
        const char* component;
        const char* want;
    };
    const Case cases[] = {
        {R"({ "type": "ObstacleSystem" })", "obstacle is required"},
        {R"({ "type": "Target" })", "obstacleSystem is required"},
        {R"({ "type": "OneHitTarget" })", "obstacleSystem is required"},
        {R"({ "type": "PlayerStoperWhenRed" })", "obstacleSystem is required"},
        {R"({ "type": "Accelarator" })", "obstacleSystem is required"},
        {R"({ "type": "Smasher" })", "posOfAfterSmash is required"},
        {R"({ "type": "LevelManager" })", "player is required"},
        {R"({ "type": "UIManager" })", "startButton is required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        test::RaceWorld g;
        // Plain and Group are complete, so the component under test sits at objects index 2,
        // component index 0, which is the place the error must name. Group also gives the scene an
        // ObstacleSystem whose obstacle is set, so a complaint can come only from the faulty
        // entry.
        const std::string scene = std::string(R"({ "scene": "Bad", "objects": [
            { "id": "plain", "name": "Plain", "components": [ { "type": "Obstacle" } ] },
            { "id": "group", "name": "Group",
              "components": [ { "type": "ObstacleSystem", "obstacle": { "ref": "plain" } } ] },
            { "name": "Faulty", "components": [ )") +
                                  c.component + " ] } ] }";
        SceneSourceOpenResult opened = JsonSceneSource::fromFiles(
            {{"scenes/build.json", R"({"scenes": ["Bad"]})"}, {"scenes/Bad.json", scene}});
        // Opening the files succeeds even with the bad scene among them; the missing reference
        // comes out when the scene is prepared.
        ASSERT_TRUE(opened.source) << opened.error;
        std::string error;
        // A refusal is a null result together with a filled error string, so both are checked.
        EXPECT_EQ(opened.source->prepare("Bad", error), nullptr);
        EXPECT_NE(error.find("scenes/Bad.json: /objects/2/components/0"), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.want), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(g.world.objects().empty());
    }
}

}  // namespace
}  // namespace bl
