// The shop panel: first-run records, the three tabs, selecting owned items, browsing skins and
// buying them with diamonds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scoped_install.h"
#include "runtime/store/sqlite_settings_store.h"
#include "tests/game/shop/shop_fixture.h"

namespace bl {
namespace {

using keys::ItemKind;
using test::ShopRig;

// Drives the shop panel through its button handlers and checks the result in the settings store,
// in the panel's objects, and in the recorded sounds and haptics. Each test builds its own
// ShopRig, so no ownership, selection, buy slot or balance carries over between tests. Values set
// before open() are what the panel starts from, while values set after it are seen by the next
// handler that reads them. A first start writes the default records, so a test that needs another
// balance sets it after open(), or sets the first-run marker beforehand. The lists from
// ShopRig::active are compared whole, which also proves that nothing else in the group is on.
TEST(ShopStart, AFreshInstallOwnsAndSelectsTheFirstItemOfEachKindAndOpensOnSkins) {
    ShopRig r;
    r.open();
    for (ItemKind kind : {ItemKind::Bat, ItemKind::Ball, ItemKind::Skin})
        for (int n = 1; n <= 10; ++n) {
            // Names the exact record in a failure, since one expectation serves thirty items.
            SCOPED_TRACE(keys::itemBuyKey(kind, n));
            EXPECT_EQ(r.owned(kind, n), n == 1 ? 1 : 0);
        }
    for (std::string_view key :
         {keys::PLAYER_SELECTED_BAT, keys::PLAYER_SELECTED_BALL, keys::PLAYER_SELECTED_SKIN})
        EXPECT_EQ(r.get(key), 1) << key;
    // The slots count purchases, not owned items: item 1 comes free, so they start at 0 and the
    // first skin bought moves its slot to 1.
    for (std::string_view key : {keys::BAT_BUY_SLOT, keys::BALL_BUY_SLOT, keys::SKIN_BUY_SLOT})
        EXPECT_EQ(r.get(key), 0) << key;
    EXPECT_EQ(r.get(keys::TOTAL_DIAMOND), 500);
    // This value marks the defaults as written. The next test sets it before opening and then no
    // defaults appear.
    EXPECT_EQ(r.get(keys::FirstTime_SHOP_DEFAULT_Value_NEW), 100);
    EXPECT_EQ(Purchase_Script::instance.get(), r.shop);

    // Tabs are numbered from 1, and the active picture group carries the same number as the tab.
    EXPECT_EQ(r.shop->tab(), 3);
    EXPECT_EQ(ShopRig::active(r.shop->Model_Main_Obj), std::vector<int>{3});
    EXPECT_EQ(ShopRig::active(r.shop->AllCharacter_Model), std::vector<int>{1});
    EXPECT_EQ(ShopRig::active(r.shop->Selected_Glow_Obj), std::vector<int>{1});
    EXPECT_EQ(r.shop->Selected_BT_->texture->name, "TabSkins");
    EXPECT_FALSE(r.shop->_BTN_Disable_Obj->activeSelf());
    // Skin 1 is owned: no buy control for it.
    EXPECT_FALSE(r.shop->Buy_BTN_Obj->activeSelf());
}

// The marker alone decides whether defaults are written. The missing bat 1 shows that a start does
// not repair records either.
TEST(ShopStart, ASecondStartWritesNothing) {
    ShopRig r;
    r.set(keys::FirstTime_SHOP_DEFAULT_Value_NEW, 100);
    r.set(keys::TOTAL_DIAMOND, 42);
    r.own(ItemKind::Bat, 5);
    // The selected skin also decides where browsing starts, so skin 4 brings up previews 3 and 5
    // on either side.
    r.set(keys::PLAYER_SELECTED_SKIN, 4);
    r.own(ItemKind::Skin, 4);
    r.open();
    EXPECT_EQ(r.get(keys::TOTAL_DIAMOND), 42);
    EXPECT_EQ(r.owned(ItemKind::Bat, 5), 1);
    EXPECT_EQ(r.owned(ItemKind::Bat, 1), 0);  // never written on this install
    EXPECT_EQ(r.shop->browsedSkin(), 4);
    EXPECT_EQ(ShopRig::active(r.shop->AllCharacter_Model), std::vector<int>{4});
    EXPECT_EQ(ShopRig::active(r.shop->AllCharacter_PREV), std::vector<int>{3});
    EXPECT_EQ(ShopRig::active(r.shop->AllCharacter_NEXT), std::vector<int>{5});
}

// Every case opens a fresh rig, changes the store and then opens one tab, so the expectations show
// what Main_Button_Select reads at that moment rather than what the panel read when it started.
TEST(ShopTabs, EachTabShowsItsPicturesLocksPriceAndLabels) {
    struct Case {
        int tab;
        const char* tabTexture;
        const char* firstPicture;
        // For bats and balls the price follows this count: two bats bought gives 300, no balls
        // bought gives 150.
        int slot;           // the tab's buy slot before opening it
        const char* price;  // the label
        bool comingSoon;
        bool buyShown;
    };
    const Case cases[] = {
        {1, "TabBats", "BatPic1", 2, "300", false, true},
        {2, "TabBalls", "BallPic1", 0, "150", false, true},
        // Nine unlocks own every ball: the last price is never offered.
        {2, "TabBalls", "BallPic1", 9, "1050", false, false},
        {3, "TabSkins", "SkinPic1", 0, "0", true, false},
    };
    for (const Case& c : cases) {
        // Tab and slot together tell the two ball cases apart: 200 for the fresh slot, 209 for the
        // full one.
        SCOPED_TRACE(c.tab * 100 + c.slot);
        ShopRig r;
        r.open();
        // This has to come before the tab is opened, because opening it sets the price label. The
        // skins case writes 0 to the ball slot, which is already its fresh value. In the case with
        // slot 9 only ball 1 is recorded as owned, so the hidden buy button follows the slot and
        // not the ownership records.
        r.set(c.tab == 1 ? keys::BAT_BUY_SLOT : keys::BALL_BUY_SLOT, c.slot);
        // Both items are owned in every case, also on tabs of another kind. Cell 3 must therefore
        // stay locked on balls and skins although bat 3 is owned.
        r.own(ItemKind::Bat, 3);
        r.own(ItemKind::Skin, 10);
        r.shop->Main_Button_Select(c.tab);
        // Switching tabs is silent, unlike tapping an item or the buy button.
        EXPECT_EQ(r.g.audio.plays("Click"), 0);
        EXPECT_EQ(r.shop->Selected_BT_->texture->name, c.tabTexture);
        // The bar lies under the chosen tab's button, not where the last one was.
        const auto* bar = r.shop->Selected_BT_->gameObject().getComponent<ScreenRect>();
        // Tab_Buttons counts from 0 while tabs count from 1.
        const auto* under = r.shop->Tab_Buttons[c.tab - 1]->getComponent<ScreenRect>();
        EXPECT_EQ(bar->xMin, under->xMin);
        EXPECT_EQ(bar->xMax, under->xMax);
        EXPECT_EQ(ShopRig::active(r.shop->Model_Main_Obj), std::vector<int>{c.tab});
        EXPECT_EQ(r.shop->Item_RawImg[0]->texture->name, c.firstPicture);
        EXPECT_EQ(r.shop->BuyPrice_TXT->text, c.price);
        EXPECT_EQ(ShopRig::active(r.shop->ComingSoon_TXT).size(), c.comingSoon ? 2u : 0u);
        EXPECT_EQ(r.shop->Buy_BTN_Obj->activeSelf(), c.buyShown);
        // Item 1 is owned everywhere: its picture shows and its lock does not.
        EXPECT_TRUE(r.shop->Item_RawImg[0]->enabled());
        EXPECT_FALSE(r.shop->BuyObj[0]->activeSelf());
        // Item 2 is owned in none of the cases, so it stands for the locked state: picture off,
        // lock on.
        EXPECT_FALSE(r.shop->Item_RawImg[1]->enabled());
        EXPECT_TRUE(r.shop->BuyObj[1]->activeSelf());
        // Bat 3 is owned; skin 10 is owned but its cell stays a locked placeholder on skins.
        EXPECT_EQ(r.shop->BuyObj[2]->activeSelf(), c.tab != 1);
        EXPECT_EQ(r.shop->BuyObj[9]->activeSelf(), true);
    }
}

TEST(ShopSelect, OwnedItemsBecomeTheSelectionLockedOnesChangeNothing) {
    struct Case {
        int tab;
        std::string_view selectionKey;
        ItemKind kind;
    };
    const Case cases[] = {{1, keys::PLAYER_SELECTED_BAT, ItemKind::Bat},
                          {2, keys::PLAYER_SELECTED_BALL, ItemKind::Ball},
                          {3, keys::PLAYER_SELECTED_SKIN, ItemKind::Skin}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        ShopRig r;
        r.open();
        // Item 6 is given after open() and before the tab is chosen, so the tab draws it as owned.
        r.own(c.kind, 6);
        r.shop->Main_Button_Select(c.tab);
        // The locked tap comes first, while the selection is still the 1 of a fresh install. After
        // the tap on 6, an unchanged value would no longer be told from the default.
        r.shop->BT_Item_Select(7);  // locked
        EXPECT_EQ(r.get(c.selectionKey), 1);
        r.shop->BT_Item_Select(6);
        EXPECT_EQ(r.get(c.selectionKey), 6);
        // The refused tap clicks as well, hence two sounds for one change.
        EXPECT_EQ(r.g.audio.plays("Click"), 2);
        if (c.tab == 3) {
            // The browsed skin, its preview and glow stay; only the selection moved.
            EXPECT_EQ(r.shop->browsedSkin(), 1);
            EXPECT_EQ(ShopRig::active(r.shop->Selected_Glow_Obj), std::vector<int>{1});
        } else {
            // Bats and balls have no separate browsing position, so the model and the glow follow
            // the selection straight away.
            auto& models = c.tab == 1 ? r.shop->AllBAT_Model : r.shop->AllBall_Model;
            EXPECT_EQ(ShopRig::active(models), std::vector<int>{6});
            EXPECT_EQ(ShopRig::active(r.shop->Selected_Glow_Obj), std::vector<int>{6});
        }
    }
}

TEST(ShopBrowse, ArrowsStopAtBothEndsAndOwnedSkinsAreSelectedOnTheWay) {
    ShopRig r;
    r.open();
    r.own(ItemKind::Skin, 2);
    // The rows run in order on one rig, so each row's expectations build on the skin and selection
    // left by the row before.
    struct Step {
        bool next;
        int skin;
        int selected;
        bool prevOn, nextOn, buyShown;
        const char* price;
    };
    const Step steps[] = {
        {false, 1, 1, false, true, false, "0"},  // already at the first skin
        {true, 2, 2, true, true, false, "120"},  // owned: selected
        {true, 3, 2, true, true, true, "240"},   // locked: selection kept, offered for sale
    };
    for (const Step& s : steps) {
        if (s.next)
            r.shop->BT_NEXT_CHAR();
        else
            r.shop->BT_PREV_CHAR();
        SCOPED_TRACE(s.skin);
        EXPECT_EQ(r.shop->browsedSkin(), s.skin);
        EXPECT_EQ(r.get(keys::PLAYER_SELECTED_SKIN), s.selected);
        // Each arrow goes dead at its own end: at skin 1 only the next arrow works, and from skin
        // 2 both do.
        EXPECT_EQ(r.shop->C_PrevBT->interactable, s.prevOn);
        EXPECT_EQ(r.shop->C_NextBT->interactable, s.nextOn);
        EXPECT_EQ(r.shop->Buy_BTN_Obj->activeSelf(), s.buyShown);
        // The skin price follows the browsed skin, not the buy slot: 0, 120 and 240 for skins 1, 2
        // and 3. An owned skin keeps its price label and loses only the buy control.
        EXPECT_EQ(r.shop->BuyPrice_TXT->text, s.price);
        EXPECT_EQ(ShopRig::active(r.shop->AllCharacter_Model), std::vector<int>{s.skin});
    }
    // Seven presses lead from skin 3 to skin 10. The other five prove that the position stops
    // there and does not wrap to 1 or run past the arrays.
    for (int i = 0; i < 12; ++i) r.shop->BT_NEXT_CHAR();
    EXPECT_EQ(r.shop->browsedSkin(), 10);
    EXPECT_FALSE(r.shop->C_NextBT->interactable);
    EXPECT_EQ(ShopRig::active(r.shop->AllCharacter_NEXT), std::vector<int>{});
    EXPECT_EQ(ShopRig::active(r.shop->AllCharacter_PREV), std::vector<int>{9});
    EXPECT_EQ(r.g.audio.plays("Click"), 0);
    // Changing the tab leaves the arrows as browsing set them.
    r.shop->Main_Button_Select(1);
    r.shop->Main_Button_Select(3);
    EXPECT_FALSE(r.shop->C_NextBT->interactable);
}

TEST(ShopBuySkin, TheBalanceMustCoverThePriceAndNeverGoesBelowZero) {
    struct Case {
        int balance;
        bool bought;
    };
    // 360 and 359 sit on either side of the price, so a strict comparison or an off-by-one in the
    // check would fail here.
    const Case cases[] = {{360, true}, {359, false}, {0, false}, {5000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        ShopRig r;
        r.open();
        // Written after open(), because the first run sets the balance to 500 and would replace
        // it.
        r.set(keys::TOTAL_DIAMOND, c.balance);
        for (int i = 0; i < 3; ++i) r.shop->BT_NEXT_CHAR();  // skin 4, price 360
        // On the skins tab this button buys the browsed skin; nothing is drawn at random.
        r.shop->BT_Unlock_Random();
        EXPECT_EQ(r.g.audio.plays("Click"), 1);
        EXPECT_EQ(r.owned(ItemKind::Skin, 4), c.bought ? 1 : 0);
        // A bought skin becomes the selection at once, without a separate tap. A refused one
        // leaves skin 1 selected.
        EXPECT_EQ(r.get(keys::PLAYER_SELECTED_SKIN), c.bought ? 4 : 1);
        // With 5000 the balance ends at 4640; with 359 it stays 359, as no part payment is taken.
        EXPECT_EQ(r.get(keys::TOTAL_DIAMOND), c.bought ? c.balance - 360 : c.balance);
        EXPECT_EQ(r.get(keys::SKIN_BUY_SLOT), c.bought ? 1 : 0);
        EXPECT_EQ(r.shop->Not_Enough_Can->activeSelf(), !c.bought);
        EXPECT_EQ(r.g.audio.plays("Buy"), c.bought ? 1 : 0);
        EXPECT_EQ(r.g.haptics.events, c.bought ? std::vector<HapticKind>{HapticKind::Success}
                                               : std::vector<HapticKind>{});
        EXPECT_EQ(r.shop->Particle_Obj->playCount(), c.bought ? 1 : 0);
        EXPECT_FALSE(r.blocked());
        // Once owned, the skin has no buy control. After a refusal the control stays for another
        // try.
        EXPECT_EQ(r.shop->Buy_BTN_Obj->activeSelf(), !c.bought);
        EXPECT_GE(r.get(keys::TOTAL_DIAMOND), 0);
    }
}

// Bound straight to a button, the skin purchase makes its own check, and a purchase of an
// owned skin hands the buttons back instead of leaving the shop blocked.
TEST(ShopBuySkin, TheDirectPurchaseRefusesWhatTheBalanceCannotPayAndNeverStaysBlocked) {
    ShopRig r;
    r.open();
    r.set(keys::TOTAL_DIAMOND, 100);
    r.shop->BT_NEXT_CHAR();
    r.shop->BT_NEXT_CHAR();  // skin 3, 240
    // Called without going through BT_Unlock_Random, so the refusal of 240 against a balance of
    // 100 has to come from the purchase itself.
    r.shop->BT_BUY_Menualy_Slected_SKIN();
    EXPECT_EQ(r.owned(ItemKind::Skin, 3), 0);
    EXPECT_EQ(r.get(keys::TOTAL_DIAMOND), 100);
    EXPECT_TRUE(r.shop->Not_Enough_Can->activeSelf());

    r.shop->BT_PREV_CHAR();
    r.shop->BT_PREV_CHAR();  // skin 1, owned
    r.shop->BT_Unlock_Random();
    EXPECT_FALSE(r.blocked());
    // Buying an owned skin must cost nothing and must not move the buy slot.
    EXPECT_EQ(r.get(keys::TOTAL_DIAMOND), 100);
    EXPECT_EQ(r.get(keys::SKIN_BUY_SLOT), 0);
}

TEST(ShopBuySkin, APurchaseSurvivesReopeningTheStore) {
    // The process id keeps test processes running at the same time from sharing one database.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("shop_store_" + std::to_string(::getpid()) + ".db"))
                                 .string();
    // A leftover database would already hold the first-run marker, and the 500 diamonds this test
    // counts on would not be written.
    std::filesystem::remove(path);
    {
        // The block closes the first store before the file is opened again, so the values read
        // below come from disk and not from a live object.
        ShopRig r;
        StoreOpenResult opened = SqliteSettingsStore::open(path);
        ASSERT_TRUE(opened.store) << opened.error;
        // Installed before open(), so that both the first-run records and the purchase go to the
        // file.
        const ScopedInstall<Settings> onDisk(opened.store.get());
        r.open();
        r.shop->BT_NEXT_CHAR();
        r.shop->BT_Unlock_Random();  // skin 2 for 120
    }
    StoreOpenResult reopened = SqliteSettingsStore::open(path);
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_EQ(reopened.store->getInt(keys::itemBuyKey(ItemKind::Skin, 2)), 1);
    EXPECT_EQ(reopened.store->getInt(keys::PLAYER_SELECTED_SKIN), 2);
    // The starting 500 less 120 for skin 2.
    EXPECT_EQ(reopened.store->getInt(keys::TOTAL_DIAMOND), 380);
    // The store is closed before its files are removed. The -wal and -shm names are SQLite's side
    // files for write-ahead logging.
    reopened.store.reset();
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
}

TEST(ShopBuyRandom, NotEnoughDiamondsShowsThePopupAndStartsNothing) {
    ShopRig r;
    r.open();
    r.set(keys::BAT_BUY_SLOT, 1);  // 200
    // One diamond short of the price, the closest balance that must be refused.
    r.set(keys::TOTAL_DIAMOND, 199);
    r.shop->Main_Button_Select(1);
    r.shop->BT_Unlock_Random();
    EXPECT_TRUE(r.shop->Not_Enough_Can->activeSelf());
    EXPECT_FALSE(r.shop->unlockRunning());
    EXPECT_FALSE(r.blocked());
    EXPECT_EQ(ShopRig::active(r.shop->Random_Light_Obj), std::vector<int>{});
    // An accepted draw runs over time, so the wait would bring out a late charge or a late slot
    // change that the checks above came too early to see.
    r.g.seconds(5.0f);
    EXPECT_EQ(r.get(keys::TOTAL_DIAMOND), 199);
    EXPECT_EQ(r.get(keys::BAT_BUY_SLOT), 1);
}

}  // namespace
}  // namespace bl
