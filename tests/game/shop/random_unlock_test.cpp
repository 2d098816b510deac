// The random unlock: which cells the light visits, which item wins for a seeded draw, what it
// costs, and how the shop is handed back afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/ads_controller.h"
#include "game/level/play_area.h"
#include "platform/core/time.h"
#include "platform/scoped_install.h"
#include "runtime/services/null_ads.h"
#include "runtime/services/null_android.h"
#include "tests/game/shop/shop_fixture.h"

namespace bl {
namespace {

using keys::ItemKind;
using test::ShopRig;

// A seed whose first draw over [0, locked) is `want`, so a test can name the winner.
std::uint64_t seedDrawing(int want, int locked) {
    // Tries seeds in order and keeps the first whose opening draw matches. With 7 locked cells
    // about one seed in seven fits, so the limit of 9999 is generous for a shop of ten items.
    for (std::uint64_t seed = 1; seed < 10000; ++seed) {
        Random::InitState(seed);
        if (Random::Range(0, locked) == want) {
            // The comparison above used up the first draw. Seeding again rewinds the generator, so
            // the shop's next draw over the same range is `want`.
            Random::InitState(seed);
            return seed;
        }
    }
    // This marks the test as failed but doesn't stop it, so the caller carries on with an
    // unplanned draw.
    ADD_FAILURE() << "no seed draws " << want << " of " << locked;
    return 0;
}

// Bat 1 is owned from the start, so with 3 and 4 added the locked list is 2, 5, 6, 7, 8, 9, 10. A
// draw of 2 counts from 0 and names its third entry, bat 6.
TEST(RandomUnlock, TheLightRunsOverTheLockedCellsThenUpToTheDrawnWinner) {
    ShopRig r;
    r.open();
    r.own(ItemKind::Bat, 3);
    r.own(ItemKind::Bat, 4);
    r.shop->Main_Button_Select(1);
    r.set(keys::TOTAL_DIAMOND, 1000);
    // Seeded immediately before the start, so that no other draw can slip in between. The 7 has to
    // equal the number of locked bats, or the shop would draw over another range.
    seedDrawing(2, 7);
    r.shop->BT_Unlock_Random();
    EXPECT_TRUE(r.blocked());
    ShopRig::Run run = r.runUnlock();
    // One full pass over the seven locked cells, then two more hops from the beginning of the
    // list. The light stops short of cell 6, so the winner isn't lit a second time.
    EXPECT_EQ(run.lit, (std::vector<int>{2, 5, 6, 7, 8, 9, 10, 2, 5}));
    // Nine hops of 0.3 s: 2.7 s of game time at 60 frames a second.
    EXPECT_NEAR(run.frames, 162, 1);
    EXPECT_EQ(r.shop->TEMP_Random, 2);
    EXPECT_EQ(r.owned(ItemKind::Bat, 6), 1);
    EXPECT_EQ(r.get(keys::PLAYER_SELECTED_BAT), 6);
    EXPECT_EQ(r.get(keys::BAT_BUY_SLOT), 1);
    // The first buy slot costs 100 for bats, so 1000 becomes 900.
    EXPECT_EQ(r.get(keys::TOTAL_DIAMOND), 900);
    for (int n : {2, 5, 7, 8, 9, 10}) EXPECT_EQ(r.owned(ItemKind::Bat, n), 0) << n;
    EXPECT_FALSE(r.blocked());
    EXPECT_EQ(ShopRig::active(r.shop->Random_Light_Obj), std::vector<int>{});
    EXPECT_EQ(ShopRig::active(r.shop->AllBAT_Model), std::vector<int>{6});
    EXPECT_EQ(r.g.audio.plays("Click"), 1 + 9);  // the buy button, then every hop
    EXPECT_EQ(r.g.audio.plays("Buy"), 1);
    EXPECT_EQ(r.shop->Particle_Obj->playCount(), 1);
}

// Each draw is played twice in a new rig with the same seed, which checks both the mapping from
// draw to ball and that the result repeats.
TEST(RandomUnlock, EveryDrawWinsTheMatchingLockedItemAndTheSameSeedRepeatsIt) {
    for (int draw = 0; draw < 9; ++draw) {
        SCOPED_TRACE(draw);
        int winner[2] = {0, 0};
        for (int& w : winner) {
            ShopRig r;
            r.open();
            r.shop->Main_Button_Select(2);
            seedDrawing(draw, 9);
            r.shop->BT_Unlock_Random();
            ShopRig::Run run = r.runUnlock();
            // A hop of 0.3 s is 18 frames. Nine locked balls give nine hops plus one for each step
            // of the draw: draw 0 takes 162 frames, draw 8 takes 17 hops or 306 frames.
            EXPECT_NEAR(run.frames, 18 * (9 + draw), 1);
            w = r.get(keys::PLAYER_SELECTED_BALL);
            EXPECT_EQ(r.owned(ItemKind::Ball, w), 1);
        }
        EXPECT_EQ(winner[0], draw + 2);  // ball 1 is owned: the locked ones start at 2
        EXPECT_EQ(winner[1], winner[0]);
    }
}

TEST(RandomUnlock, ThePriceIsTheOneAtTheBuySlotAndFreeUnlocksStillAdvanceIt) {
    ShopRig r;
    r.open();
    r.shop->Main_Button_Select(2);
    // The slot is moved without giving a ball, so the price must come from the stored slot and not
    // from how many balls are owned.
    r.set(keys::BALL_BUY_SLOT, 1);
    r.set(keys::TOTAL_DIAMOND, 1000);
    struct Step {
        bool free;
        int balanceAfter;
        int slotAfter;
    };
    // Ball prices by slot are 150, 250, 350, 450. Slot 1 takes 250 and leaves 750, the free step
    // skips over the 350 of slot 2, and slot 3 takes 450 and leaves 300.
    const Step steps[] = {{false, 750, 2}, {true, 750, 3}, {false, 300, 4}};
    // Ball 1 is owned from the start, so the count runs 2, 3, 4 over the three steps.
    int ownedBalls = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.slotAfter);
        if (s.free)
            r.shop->FREE_Unlock_Item();
        else
            r.shop->BT_Unlock_Random();
        r.runUnlock();
        ++ownedBalls;
        EXPECT_EQ(r.get(keys::TOTAL_DIAMOND), s.balanceAfter);
        EXPECT_EQ(r.get(keys::BALL_BUY_SLOT), s.slotAfter);
        // The paid step comes right after the free one, so a flag that survived the free unlock
        // would show up there.
        EXPECT_FALSE(r.shop->Free_Unlock);
        int count = 0;
        for (int n = 1; n <= 10; ++n) count += r.owned(ItemKind::Ball, n);
        EXPECT_EQ(count, ownedBalls);
    }
}

TEST(RandomUnlock, AFreeUnlockOnSkinsSelectsTheWinnerButKeepsTheBrowsedPreview) {
    ShopRig r;
    r.open();
    r.shop->BT_NEXT_CHAR();
    r.shop->BT_NEXT_CHAR();  // browsing skin 3, locked
    // Skins 2 to 10 are locked, so draw 0 wins skin 2, which differs from the browsed skin 3.
    seedDrawing(0, 9);
    r.shop->FREE_Unlock_Item();
    // No frame has run since the call, so the first cell is lit, with its sound, inside the call
    // itself.
    EXPECT_EQ(r.g.audio.plays("Click"), 1);  // the first hop only: the button makes no sound
    r.runUnlock();
    EXPECT_EQ(r.owned(ItemKind::Skin, 2), 1);
    EXPECT_EQ(r.get(keys::PLAYER_SELECTED_SKIN), 2);
    EXPECT_EQ(r.get(keys::SKIN_BUY_SLOT), 1);
    EXPECT_EQ(r.get(keys::TOTAL_DIAMOND), 500);
    // The store now selects skin 2 while the preview stays on 3. On the bat tab, by contrast, the
    // shown model changes to the winner.
    EXPECT_EQ(r.shop->browsedSkin(), 3);
    EXPECT_EQ(ShopRig::active(r.shop->AllCharacter_Model), std::vector<int>{3});
    EXPECT_FALSE(r.blocked());
}

TEST(RandomUnlock, WithNothingLockedTheShopIsHandedBackAndNoFreeFlagLingers) {
    ShopRig r;
    r.open();
    r.shop->Main_Button_Select(1);
    // Owning all ten leaves nothing to draw from. The buy slot and balance must then stay
    // untouched.
    for (int n = 1; n <= 10; ++n) r.own(ItemKind::Bat, n);
    r.shop->FREE_Unlock_Item();
    r.runUnlock();
    EXPECT_FALSE(r.shop->unlockRunning());
    EXPECT_FALSE(r.blocked());
    EXPECT_FALSE(r.shop->Free_Unlock);
    EXPECT_EQ(r.get(keys::BAT_BUY_SLOT), 0);
    EXPECT_EQ(r.get(keys::TOTAL_DIAMOND), 500);
}

TEST(RandomUnlock, ASecondStartWhileOneRunsIsIgnored) {
    ShopRig r;
    r.open();
    r.shop->Main_Button_Select(1);
    r.set(keys::TOTAL_DIAMOND, 1000);
    r.shop->BT_Unlock_Random();
    // Five frames are well inside the first 18-frame hop, so both calls below arrive during the
    // run.
    r.g.frames(5);
    r.shop->BT_Unlock_Random();
    r.shop->FREE_Unlock_Item();
    // The refused free start must not leave its flag behind, since the paid run in progress still
    // has to cost 100.
    EXPECT_FALSE(r.shop->Free_Unlock);
    r.runUnlock();
    // The longest run is 17 hops, about 5.1 s. Six seconds would let a wrongly queued second
    // unlock finish and be counted below.
    r.g.seconds(6.0f);
    int count = 0;
    for (int n = 1; n <= 10; ++n) count += r.owned(ItemKind::Bat, n);
    // Bat 1 plus a single winner.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(r.get(keys::TOTAL_DIAMOND), 900);
}

TEST(RandomUnlock, ClosingTheShopMidRunTurnsTheLightOffAndHandsTheButtonsBack) {
    ShopRig r;
    r.open();
    r.shop->FREE_Unlock_Item();
    r.g.frames(3);
    // One light must really be on here, or finding none after the close would prove nothing.
    ASSERT_EQ(ShopRig::active(r.shop->Random_Light_Obj).size(), 1u);
    // No frame runs before the checks, so the cleanup has to happen during the deactivation
    // itself.
    r.root->setActive(false);
    EXPECT_FALSE(r.shop->unlockRunning());
    EXPECT_FALSE(r.shop->Free_Unlock);
    EXPECT_EQ(ShopRig::active(r.shop->Random_Light_Obj), std::vector<int>{});
    EXPECT_FALSE(r.blocked());
    r.root->setActive(true);
    // The abandoned unlock did not advance the slot, and reopening doesn't complete it.
    EXPECT_EQ(r.get(keys::SKIN_BUY_SLOT), 0);
}

TEST(ShopVideos, TheVideoButtonsStoreWhatTheRewardShouldPay) {
    ShopRig r;
    r.open();
    r.shop->WatchVideo_To_Free_Item();
    EXPECT_EQ(r.get(keys::REWARD_ADS_CALL), 2);
    r.shop->WatchVideo_To_Free_Diamond();
    // The second request replaces the first, as both buttons write the same key.
    EXPECT_EQ(r.get(keys::REWARD_ADS_CALL), 1);
    EXPECT_EQ(r.get(keys::TOTAL_DIAMOND), 500);
}

// The network stand-in outlives the shop's world, which may still talk to it while it closes.
struct InstalledAds {
    // Declared before `installed`, which keeps its address, and therefore destroyed after it.
    NullAds ads;
    ScopedInstall<Ads> installed{&ads};
};

TEST(ShopVideos, AWatchedFreeDiamondVideoPaysFiveHundredThroughTheLevelsFlyIn) {
    InstalledAds net;
    ShopRig r;
    r.g.world.createObject("Ads").addComponent<AdsController>().appKey = "shop-test-key";
    r.g.world.createObject("Level").addComponent<playArea>();
    r.open();
    r.shop->WatchVideo_To_Free_Diamond();
    EXPECT_EQ(net.ads.count(AdCall::ShowRewardedVideo), 1);
    r.g.seconds(1.0f);
    // The store is paid at once, while the on-screen count stays at 500 until the fly-in lands
    // within the next half second.
    EXPECT_EQ(r.get(keys::TOTAL_DIAMOND), 1000) << "stored with the cleared request";
    EXPECT_EQ(r.get(keys::REWARD_ADS_CALL), 0);
    EXPECT_EQ(playArea::instance->ShownDiamonds(), 500) << "shown when the fly-in lands";
    r.g.seconds(0.5f);
    EXPECT_EQ(playArea::instance->ShownDiamonds(), 1000);
}

// Free Unlock asks for a video: the item comes when the video's reward arrives, costs nothing
// and still advances the buy slot; with no video on offer the toast says so and nothing is
// unlocked.
TEST(ShopVideos, AFreeItemComesWithAWatchedVideoAndOnlyThen) {
    for (const bool videoOnOffer : {true, false}) {
        SCOPED_TRACE(videoOnOffer ? "a video on offer" : "no video on offer");
        InstalledAds net;
        net.ads.videoAvailable = videoOnOffer;
        NullAndroid android;
        const ScopedInstall<Android> installedAndroid(&android);
        {
            ShopRig r;
            r.g.world.createObject("Ads").addComponent<AdsController>().appKey = "shop-test-key";
            r.open();
            r.shop->Main_Button_Select(1);
            r.set(keys::TOTAL_DIAMOND, 1000);
            const int slotBefore = r.get(keys::BAT_BUY_SLOT);
            int ownedBefore = 0;
            for (int n = 1; n <= 10; ++n) ownedBefore += r.owned(ItemKind::Bat, n);
            r.shop->WatchVideo_To_Free_Item();
            EXPECT_FALSE(r.shop->unlockRunning()) << "nothing before the reward";
            r.g.seconds(1.0f);
            // Without a video no unlock has started and this returns immediately. With one, the
            // shortest run of nine hops takes 2.7 s, so the run outlasts the second waited above.
            r.runUnlock();
            int owned = 0;
            for (int n = 1; n <= 10; ++n) owned += r.owned(ItemKind::Bat, n);
            EXPECT_EQ(owned, ownedBefore + (videoOnOffer ? 1 : 0));
            EXPECT_EQ(r.get(keys::BAT_BUY_SLOT), slotBefore + (videoOnOffer ? 1 : 0));
            EXPECT_EQ(r.get(keys::TOTAL_DIAMOND), 1000);
            EXPECT_FALSE(r.shop->Free_Unlock);
            EXPECT_FALSE(r.blocked());
            // Joining the messages also catches a toast shown twice, because the text would then
            // be doubled.
            std::string toasts;
            for (const auto& t : android.toasts) toasts += t.message;
            EXPECT_EQ(toasts, videoOnOffer ? "" : "Video Ad Not Available");
        }
    }
}

}  // namespace
}  // namespace bl

namespace bl {
namespace {

// The free unlock is on offer while the shown tab has a locked item, and only then; the shop
// looks again at every refresh (a tab switch, an unlock).
TEST(FreeUnlockOffer, ShowsOnlyWhileTheTabHasSomethingLocked) {
    ShopRig r;
    r.open();
    GameObject& offer = r.shop->_BTN_Free_Unlock_Button->gameObject();
    r.shop->Main_Button_Select(1);
    EXPECT_TRUE(offer.activeSelf()) << "a fresh shop has locked bats";
    for (int n = 1; n <= 10; ++n) r.own(ItemKind::Bat, n);
    // `own` writes only to the store. Selecting the tab again, even the one already shown, makes
    // the shop look at it.
    r.shop->Main_Button_Select(1);
    EXPECT_FALSE(offer.activeSelf()) << "every bat owned";
    r.shop->Main_Button_Select(2);
    EXPECT_TRUE(offer.activeSelf()) << "the ball tab still has locked balls";
    r.shop->Main_Button_Select(1);
    EXPECT_FALSE(offer.activeSelf());
}

}  // namespace
}  // namespace bl
