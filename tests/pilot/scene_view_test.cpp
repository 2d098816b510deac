// Which button the autopilot would press by name: the first of that name, in scene order, that
// is on screen and usable now, however often the same name is asked.
#include "pilot/scene_view.h"

#include <gtest/gtest.h>

#include "platform/ui.h"
#include "runtime/core/world.h"

namespace bl {
namespace {

TEST(SceneViewButtons, PressableFollowsTheButtonsAsTheyAreNowAndTheLatestScan) {
    World world;
    Button& locked = world.createObject("Play").addComponent<Button>();
    GameObject& hiddenObject = world.createObject("Play");
    Button& hidden = hiddenObject.addComponent<Button>();
    Button& open = world.createObject("Play").addComponent<Button>();
    world.createObject("Restart").addComponent<Button>().interactable = false;
    locked.interactable = false;
    hiddenObject.setActive(false);

    SceneView view;
    view.scan(world);
    for (int ask = 0; ask < 2; ++ask) {
        ASSERT_NE(view.pressable("Play"), nullptr);
        EXPECT_EQ(view.pressable("Play")->button.get(), &open);
        EXPECT_EQ(view.pressable("Restart"), nullptr);
        EXPECT_EQ(view.pressable("Missing"), nullptr);
    }
    // Asked before, the name still answers from the buttons' state at this moment.
    hiddenObject.setActive(true);
    EXPECT_EQ(view.pressable("Play")->button.get(), &hidden);
    locked.interactable = true;
    EXPECT_EQ(view.pressable("Play")->button.get(), &locked);

    // A fresh scan forgets what was asked of the last one.
    world.createObject("Missing").addComponent<Button>();
    EXPECT_EQ(view.pressable("Missing"), nullptr);
    view.scan(world);
    ASSERT_NE(view.pressable("Missing"), nullptr);
    EXPECT_EQ(view.pressable("Missing")->path, "Missing");
}

}  // namespace
}  // namespace bl
