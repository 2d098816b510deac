// The shipped settings-panel and share templates, placed in a scene as a designer would:
// their buttons and sliders reach the panel, and the panel starts on the first-run values.
#include <gtest/gtest.h>

#include "game/common/keys.h"
#include "platform/android.h"
#include "platform/scoped_install.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "runtime/services/null_android.h"
#include "tests/support/prefab_level.h"

namespace bl {
namespace {

TEST(ShippedPanel, TheTemplatesButtonsAndSlidersDriveThePanel) {
    // The fake is declared before the level, so it is in place while the templates load and is
    // still there when the level is torn down.
    NullAndroid android;
    const ScopedInstall<Android> installed(&android);
    test::PrefabLevel l("PlayArea", R"({ "scene": "PlayArea", "objects": [
        { "prefab": "Setting_Panel", "id": "settings" },
        { "prefab": "RateUS_Share", "id": "share" } ] })");
    // The later lookups need the templates' objects, so a failed load stops the test here.
    ASSERT_TRUE(l.loaded());
    // Read before a control is touched, so 0.5 comes from the panel's start and not from a slider.
    EXPECT_FLOAT_EQ(Settings::GetFloat(keys::MUSIC_VOLUME), 0.5f);
    EXPECT_FALSE(l.named("Setting_Dialog").activeSelf());
    ASSERT_TRUE(l.get<Button>("Setting_Button").click());
    EXPECT_TRUE(l.named("Setting_Dialog").activeSelf());
    // One click on each switch must leave its stored flag at 1; the name is streamed to show which
    // button failed.
    for (const char* sw : {"Music_BT", "Sound_BT", "Vibrate_BT"})
        ASSERT_TRUE(l.get<Button>(sw).click()) << sw;
    EXPECT_EQ(Settings::GetInt(keys::MusicOnOff), 1);
    EXPECT_EQ(Settings::GetInt(keys::SoundOnOff), 1);
    EXPECT_EQ(Settings::GetInt(keys::VibrateOnOff), 1);
    // The two sliders get different values, so crossed wiring would store 0.3 as the music volume
    // and fail.
    l.get<Slider>("Music_Slider").setValue(0.7f);
    l.get<Slider>("Sound_Slider").setValue(0.3f);
    EXPECT_FLOAT_EQ(Settings::GetFloat(keys::MUSIC_VOLUME), 0.7f);
    EXPECT_FLOAT_EQ(Settings::GetFloat(keys::SOUND_VOLUME), 0.3f);
    ASSERT_TRUE(l.get<Button>("Close_Button").click());
    EXPECT_FALSE(l.named("Setting_Dialog").activeSelf());

    ASSERT_TRUE(l.get<Button>("Share_Button").click());
    ASSERT_TRUE(l.get<Button>("MoreGame_Button").click());
    // The share reaches the Android fake and the other button opens a page. One entry in each list
    // also rules out a button wired to fire twice.
    EXPECT_EQ(android.shares.size(), 1u);
    EXPECT_EQ(l.g.app.openedUrls.size(), 1u);
}

}  // namespace
}  // namespace bl
