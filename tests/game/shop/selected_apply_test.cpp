// Holders that show the chosen bat, ball or skin: on the runners, on the opponent (a random
// skin) and on the shop's preview character, which follows every change in the shop.
#include "game/shop/selected_apply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/core/time.h"
#include "tests/game/shop/shop_fixture.h"
#include "tests/support/runner_world.h"

namespace bl {
namespace {

using test::ShopRig;

// The world owns the objects, so these pointers last only as long as it does. `models` and `anims`
// run in parallel, with model number n at index n - 1.
struct Holder {
    GameObject* root = nullptr;
    Selected_Apply* apply = nullptr;
    std::vector<Ref<GameObject>> models;
    std::vector<Animation*> anims;
};

// A dormant holder of `count` models, each with its own animation component; the first
// `initiallyActive` models start shown.
template <class Configure>
Holder buildHolder(World& world, int count, int initiallyActive, Configure configure,
                   Transform* parent = nullptr) {
    Holder h;
    // Created dormant so that the list and flags are in place before the component wakes. The
    // caller must call `bringToLife` on the root, or on a parent, once the store is seeded.
    h.root = &world.createObject("Holder", parent, false);
    h.apply = &h.root->addComponent<Selected_Apply>();
    for (int i = 1; i <= count; ++i) {
        GameObject& m =
            world.createObject("Model" + std::to_string(i), &h.root->transform(), false);
        h.anims.push_back(&m.addComponent<Animation>());
        m.setActive(i <= initiallyActive);
        h.models.push_back(m);
    }
    h.apply->All_Object = h.models;
    // Runs after the model list is assigned, so a test can set flags and links on an otherwise
    // complete holder.
    configure(*h.apply);
    return h;
}

std::vector<int> shown(const Holder& h) {
    return ShopRig::active(h.models);
}

TEST(SelectedApply, EachFlagShowsItsCategorysSelection) {
    struct Case {
        const char* name;
        void (*flag)(Selected_Apply&);
        std::string_view key;
        int stored;
        std::vector<int> want;
    };
    // The models start with only number 1 shown. A want of {1} therefore means either that the
    // first item was chosen or that nothing was changed.
    const Case cases[] = {
        {"bat", [](Selected_Apply& a) { a.BAT = true; }, keys::PLAYER_SELECTED_BAT, 7, {7}},
        {"ball", [](Selected_Apply& a) { a.BALL = true; }, keys::PLAYER_SELECTED_BALL, 2, {2}},
        {"skin",
         [](Selected_Apply& a) { a.Character = true; },
         keys::PLAYER_SELECTED_SKIN,
         10,
         {10}},
        // Nothing stored yet reads 0, which shows the first item.
        {"unset",
         [](Selected_Apply& a) { a.Character = true; },
         keys::PLAYER_SELECTED_SKIN,
         0,
         {1}},
        // A bat holder wins over the skin flag set beside it.
        {"order",
         [](Selected_Apply& a) {
             // Only the skin is stored, as 5. The bat selection is unset and reads 0, so model 1
             // shows; had the skin flag won, it would be model 5.
             a.BAT = true;
             a.Character = true;
         },
         keys::PLAYER_SELECTED_SKIN,
         5,
         {1}},
        // No model for number 11: what was shown stays.
        {"past end",
         [](Selected_Apply& a) { a.Character = true; },
         keys::PLAYER_SELECTED_SKIN,
         11,
         {1}},
        {"no flag", [](Selected_Apply&) {}, keys::PLAYER_SELECTED_SKIN, 4, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameWorld g;
        // Stored before the holder comes to life, because the selection is read when it is
        // enabled.
        Settings::SetInt(c.key, c.stored);
        Holder h = buildHolder(g.world, 10, 1, c.flag);
        g.world.bringToLife(*h.root);
        EXPECT_EQ(shown(h), c.want);
    }
}

TEST(SelectedApply, TheRunnerPlaysItsClipsOnTheShownSkin) {
    test::RunnerWorld g;
    test::RunnerRig runner = test::buildRunner(g.world, {}, [](GameObject&) {});
    Settings::SetInt(keys::PLAYER_SELECTED_SKIN, 3);
    Holder h = buildHolder(g.world, 10, 1, [&](Selected_Apply& a) {
        a.Character = true;
        a.Char_Anim_Obj_Script = runner.player;
    });
    g.world.bringToLife(*h.root);
    g.frames(1);
    EXPECT_EQ(shown(h), std::vector<int>{3});
    // Index 2 is the animation of model 3, so the runner now plays on the skin that is visible.
    EXPECT_EQ(runner.player->Player_Anim_Obj.get(), h.anims[2]);

    // Past the models the runner keeps the model it had.
    Settings::SetInt(keys::PLAYER_SELECTED_SKIN, 12);
    // Switching the holder off and on makes it read the store again. Number 12 is beyond the ten
    // models, so both the shown skin and the runner's link must survive.
    h.root->setActive(false);
    h.root->setActive(true);
    EXPECT_EQ(shown(h), std::vector<int>{3});
    EXPECT_EQ(runner.player->Player_Anim_Obj.get(), h.anims[2]);
}

TEST(SelectedApply, AnAlreadyShownChoiceLeavesTheOtherModelsAlone) {
    test::GameWorld g;
    Settings::SetInt(keys::PLAYER_SELECTED_BALL, 2);
    // Models 1 to 3 start shown and the choice, 2, is among them. A real switch would leave only
    // model 2, so seeing all three proves that nothing was touched.
    Holder h = buildHolder(g.world, 4, 3, [](Selected_Apply& a) { a.BALL = true; });
    g.world.bringToLife(*h.root);
    EXPECT_EQ(shown(h), (std::vector<int>{1, 2, 3}));
}

// The expected result is worked out from the same seed the holder will use. Forty seeds give draws
// that hit the player's skin a fair chance to occur.
TEST(SelectedApply, TheOpponentDrawsOnceMoreWhenItHitsThePlayersSkin) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        test::GameWorld g;
        Settings::SetInt(keys::PLAYER_SELECTED_SKIN, 4);
        Random::InitState(seed);
        // The upper bound is exclusive, so this draws 1 to 10.
        const int first = Random::Range(1, 11);
        const int second = Random::Range(1, 11);
        // Only one redraw is made: 4 then 9 gives 9, but 4 then 4 stays at 4 and matches the
        // player after all.
        const int want = first == 4 ? second : first;
        // Rewinds the generator so the holder meets the same two numbers.
        Random::InitState(seed);
        Holder h =
            buildHolder(g.world, 10, 0, [](Selected_Apply& a) { a.Random_Character = true; });
        g.world.bringToLife(*h.root);
        EXPECT_EQ(shown(h), std::vector<int>{want});
        EXPECT_EQ(h.apply->appliedIndex(), want);
    }
    // With a single model the redraw can't find another skin, so the opponent wears the player's
    // instead of searching on.
    test::GameWorld g;
    Settings::SetInt(keys::PLAYER_SELECTED_SKIN, 1);
    Holder single =
        buildHolder(g.world, 1, 0, [](Selected_Apply& a) { a.Random_Character = true; });
    g.world.bringToLife(*single.root);
    EXPECT_EQ(shown(single), std::vector<int>{1});
}

TEST(SelectedApply, TheShopsPreviewCharacterFollowsEverySelection) {
    ShopRig r;
    r.open();
    GameObject& preview = r.g.world.createObject("Main_Player", &r.root->transform(), false);
    Holder skin = buildHolder(
        r.g.world, 10, 1, [](Selected_Apply& a) { a.Character = true; }, &preview.transform());
    Holder bat = buildHolder(
        r.g.world, 10, 1, [](Selected_Apply& a) { a.BAT = true; }, &preview.transform());
    // Both holders sit under the preview, so waking it wakes them together, after their flags are
    // set.
    r.g.world.bringToLife(preview);
    r.shop->Main_Player = preview;
    r.own(keys::ItemKind::Skin, 5);
    r.own(keys::ItemKind::Bat, 8);
    // The skin tab is the one open at the start, so 5 means a skin here. After the switch to tab
    // 1, 8 means a bat.
    r.shop->BT_Item_Select(5);
    EXPECT_EQ(shown(skin), std::vector<int>{5});
    r.shop->Main_Button_Select(1);
    r.shop->BT_Item_Select(8);
    EXPECT_EQ(shown(bat), std::vector<int>{8});
}

TEST(RandomDanceAnim, EachEnablePlaysTheDanceItsDrawPicks) {
    test::GameWorld g;
    GameObject& dancer = g.world.createObject("Dancer", nullptr, false);
    Animation& anim = dancer.addComponent<Animation>();
    anim.clips = {"dance_win1", "dance_win2"};
    dancer.addComponent<Random_Dance_Anim>();
    Random::InitState(7);
    std::vector<int> draws;
    // Each draw is 0, 1 or 2. Only 0 picks the first dance, so the second is expected about twice
    // as often.
    for (int i = 0; i < 30; ++i) draws.push_back(Random::Range(0, 3));
    Random::InitState(7);
    g.world.bringToLife(dancer);
    int first = 0;
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        // Coming to life was already the first enable. Toggling on the first pass as well would
        // use an extra draw and shift the rest against the list.
        if (i > 0) {
            dancer.setActive(false);
            dancer.setActive(true);
        }
        EXPECT_EQ(anim.currentClip(),
                  draws[static_cast<std::size_t>(i)] == 0 ? "dance_win1" : "dance_win2");
        first += anim.currentClip() == "dance_win1";
    }
    // Both dances must turn up, or the comparison above would have tested just one branch.
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 30);
}

}  // namespace
}  // namespace bl
