// The shipped shop prefab, placed in a scene of its own: its buttons are bound to the shop,
// and the preview character wears what is bought.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/ads/ads_controller.h"
#include "game/common/keys.h"
#include "game/runner/player.h"
#include "game/shop/purchase_script.h"
#include "platform/animation.h"
#include "platform/scoped_install.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "runtime/services/null_ads.h"
#include "tests/support/prefab_level.h"

namespace bl {
namespace {

// The sound manager is placed beside the shop because the prefab is tested outside the level
// scene.
constexpr const char* kScene = R"({"objects": [
  {"prefab": "Sound_Manager", "id": "sound"},
  {"prefab": "Shop", "id": "shop"}
]})";

// The network stand-in outlives the scene, which may still talk to it while it closes.
struct InstalledAds {
    NullAds ads;
    ScopedInstall<Ads> installed{&ads};
};

TEST(ShopPrefab, ItsButtonsBrowseBuyAndDressThePreviewCharacter) {
    InstalledAds net;
    test::PrefabLevel level("ShopScene", kScene);
    ASSERT_TRUE(level.loaded());
    level.g.world.createObject("Ads").addComponent<AdsController>().appKey = "shop-test-key";
    level.g.frames(1);
    EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), 500);
    level.named("Shop_Panel").setActive(true);
    auto click = [&](const std::string& name) {
        EXPECT_TRUE(level.get<Button>(name).click()) << name;
    };
    auto shownSkin = [&]() {
        GameObject& skins = level.under("Main_Player", "Skins");
        std::string out;
        for (std::size_t i = 0; i < skins.transform().childCount(); ++i)
            if (skins.transform().child(i).gameObject().activeSelf())
                out += skins.transform().child(i).gameObject().name;
        return out;
    };
    EXPECT_EQ(shownSkin(), "Skin_1");

    click("C_NextBT");
    EXPECT_EQ(level.get<Text>("BuyPrice_TXT").text, "300");
    click("Buy_BTN");
    EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), 200);
    EXPECT_EQ(Settings::GetInt(keys::PLAYER_SELECTED_SKIN), 2);
    EXPECT_EQ(shownSkin(), "Skin_2");

    // Bats cost 250 at the first slot: the popup opens and its close button shuts it.
    click("BT_Bats");
    click("Buy_BTN");
    EXPECT_TRUE(level.named("Not_Enough_Can").activeSelf());
    click("BT_Close");
    EXPECT_FALSE(level.named("Not_Enough_Can").activeSelf());

    // Free Unlock asks for a video; the unlock runs when its reward arrives.
    click("Free_Unlock_BTN");
    EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), keys::kRewardFreeItem);
    EXPECT_EQ(net.ads.count(AdCall::ShowRewardedVideo), 1);
    EXPECT_TRUE(level.runUntil([&] { return level.named("BTN_Disable_Obj").activeSelf(); }, 5.0f));
    EXPECT_TRUE(level.runUntil([&] { return !Purchase_Script::instance->unlockRunning(); }, 10.0f));
    EXPECT_EQ(Settings::GetInt(keys::BAT_BUY_SLOT), 1);
    EXPECT_NE(Settings::GetInt(keys::PLAYER_SELECTED_BAT), 1);
    EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), 200);
    EXPECT_EQ(level.get<Text>("BuyPrice_TXT").text, "500");
    click("BT_Close_Shop");
    EXPECT_FALSE(level.named("Shop_Panel").activeSelf());
}

// The runners as the level scene places them: each wears a skin holder linked to its runner,
// the player's showing the selection and the opponent's a random skin.
constexpr const char* kRunners = R"({"objects": [
  {"prefab": "Runner_Player", "id": "player", "set": {"skin": {"MeshRenderer.enabled": false}},
   "children": [{"prefab": "Runner_Skins", "id": "playerSkins", "name": "Player_Skins",
                 "set": {"": {"Selected_Apply.Char_Anim_Obj_Script": {"ref": "player"}}}}]},
  {"prefab": "Runner_Enemy", "id": "enemy", "set": {"skin": {"MeshRenderer.enabled": false}},
   "children": [{"prefab": "Runner_Skins", "id": "enemySkins", "name": "Enemy_Skins",
                 "set": {"": {"Selected_Apply.Character": false, "Selected_Apply.Random_Character": true,
                              "Selected_Apply.Char_Anim_Obj_Script": {"ref": "enemy"}}}}]}
]})";

TEST(ShopPrefab, TheRunnersWearTheirSkinsAndPlayTheirClipsOnThem) {
    test::PrefabLevel level("Runners", kRunners);
    ASSERT_TRUE(level.loaded());
    Settings::SetInt(keys::PLAYER_SELECTED_SKIN, 3);
    for (const char* holderName : {"Player_Skins", "Enemy_Skins"}) {
        SCOPED_TRACE(holderName);
        GameObject& holder = level.named(holderName);
        holder.setActive(false);
        holder.setActive(true);
        std::vector<GameObject*> shown;
        for (std::size_t i = 0; i < holder.transform().childCount(); ++i)
            if (holder.transform().child(i).gameObject().activeSelf())
                shown.push_back(&holder.transform().child(i).gameObject());
        ASSERT_EQ(shown.size(), 1u);
        if (std::string(holderName) == "Player_Skins") {
            EXPECT_EQ(shown[0]->name, "Skin_3");
        }
        Player& runner = *holder.transform().parent()->gameObject().getComponent<Player>();
        EXPECT_EQ(runner.Player_Anim_Obj.get(), shown[0]->getComponent<Animation>());
    }
}

// A negative price would pay the player for buying: such a shop is refused at load, in one line.
TEST(ShopPrefab, ANegativePriceRefusesTheScene) {
    test::RaceWorld g;
    std::map<std::string, std::string> files = test::shippedPrefabFiles();
    // The scene has to be listed in the build file as well as supplied, and both entries are added
    // to the shipped prefabs in memory.
    files["scenes/build.json"] = R"({"scenes": ["ShopScene"]})";
    files["scenes/ShopScene.json"] = R"({"objects": [{"prefab": "Shop", "id": "shop",
        "set": {"": {"Purchase_Script.BuyPrice_Value_BALL": [200, -1]}}}]})";
    // Opening the source succeeds even with the bad price. The refusal comes from `prepare`, which
    // returns null and fills in `error`.
    SceneSourceOpenResult opened = JsonSceneSource::fromFiles(files);
    ASSERT_TRUE(opened.source) << opened.error;
    std::string error;
    EXPECT_EQ(opened.source->prepare("ShopScene", error), nullptr);
    // A result of 0 from `rfind` with position 0 means that the text starts with this prefix, so
    // the message leads with the scene file and the path of the override at fault.
    EXPECT_EQ(error.rfind("scenes/ShopScene.json: /objects/0/set/", 0), 0u) << error;
    EXPECT_NE(error.find("prices must not be negative"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace
}  // namespace bl
