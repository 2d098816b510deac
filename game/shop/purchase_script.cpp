/*
 * Runs the shop screen on top of stored settings, which hold what is owned, what is selected, the
 * price slots and the diamond balance. A tab choice, an item tap, a skin arrow or a purchase
 * changes those records or the browsed SKIN_ID, then calls Check_Buy_Or_Not, which redraws the
 * current tab from them. Purchases lock the buy buttons first and release them at the end. Tab,
 * item and skin numbers count from 1, while the lists they look up count from 0, hence the many "-
 * 1" terms.
 */
#include "game/shop/purchase_script.h"

#include <algorithm>
#include <string>

#include "game/audio/sound_manager.h"
#include "game/audio/vibration.h"
#include "game/shop/shop_category.h"
#include "platform/core/time.h"
#include "platform/settings.h"

namespace bl {

using shop::categoryOf;
using shop::entry;
using shop::kSkinTab;
using shop::setActiveAt;
using shop::setAllActive;

namespace {
// A nonzero record counts as owned; an item that was never recorded reads 0 and so shows as
// locked.
bool owned(keys::ItemKind kind, int number) {
    return Settings::GetInt(keys::itemBuyKey(kind, number)) != 0;
}
}  // namespace

void Purchase_Script::Awake() {
    instance = this;
}

void Purchase_Script::Start() {
    instance = this;
    // The defaults must come before the reads below: on a first run they write the skin selection
    // and the ownership records that the opening tab is drawn from.
    First_Time_Defaults();
    if (_BTN_Disable_Obj) _BTN_Disable_Obj->setActive(false);
    // An unset selection reads 0; browsing starts on the first skin rather than before it.
    SKIN_ID = std::max(1, Settings::GetInt(keys::PLAYER_SELECTED_SKIN));
    Main_Button_Select(kSkinTab);
}

// Gives a new player item 1 of each kind, owned and selected, with every price slot at 0 and 500
// diamonds. A nonzero marker skips all of it, so later starts keep the player's progress.
void Purchase_Script::First_Time_Defaults() {
    if (Settings::GetInt(keys::FirstTime_SHOP_DEFAULT_Value_NEW) != 0) return;
    for (keys::ItemKind kind : {keys::ItemKind::Ball, keys::ItemKind::Bat, keys::ItemKind::Skin})
        for (int n = 1; n <= keys::kItemsPerKind; ++n)
            Settings::SetInt(keys::itemBuyKey(kind, n), n == 1 ? 1 : 0);
    Settings::SetInt(keys::PLAYER_SELECTED_BAT, 1);
    Settings::SetInt(keys::PLAYER_SELECTED_BALL, 1);
    Settings::SetInt(keys::PLAYER_SELECTED_SKIN, 1);
    Settings::SetInt(keys::BAT_BUY_SLOT, 0);
    Settings::SetInt(keys::BALL_BUY_SLOT, 0);
    Settings::SetInt(keys::SKIN_BUY_SLOT, 0);
    Settings::SetInt(keys::TOTAL_DIAMOND, 500);
    // Written last, so a first run cut short before this line repeats the whole set-up instead of
    // keeping half of it.
    Settings::SetInt(keys::FirstTime_SHOP_DEFAULT_Value_NEW, keys::kOneTimeDone);
}

// Tab 2, for example, takes texture 1 and tab button 1. A missing texture or button leaves that
// part of the bar as it was, and the redraw still runs.
void Purchase_Script::Main_Button_Select(int val) {
    BT_INDEX = val;
    if (Selected_BT_) {
        if (Texture* const* t = entry(Selected_Texture, val - 1)) Selected_BT_->texture = *t;
        const Ref<GameObject>* tab = entry(Tab_Buttons, val - 1);
        auto* bar = Selected_BT_->gameObject().getComponent<ScreenRect>();
        if (const ScreenRect* under = tab && *tab ? (*tab)->getComponent<ScreenRect>() : nullptr;
            bar && under) {
            // Only the horizontal edges are copied, so the bar slides under the chosen tab and
            // keeps its own height and vertical place.
            bar->xMin = under->xMin;
            bar->xMax = under->xMax;
        }
    }
    // Changing tab drops a skin that was only being browsed and goes back to the selected one.
    SKIN_ID = std::max(1, Settings::GetInt(keys::PLAYER_SELECTED_SKIN));
    Check_Buy_Or_Not();
}

// Redraws the whole tab and is meant to be called after any change to the records, BT_INDEX or
// SKIN_ID. It writes no settings, so calling it again is harmless to the player's progress.
void Purchase_Script::Check_Buy_Or_Not() {
    const int t = BT_INDEX;
    // The roots are switched only when the wanted one is off, so a redraw within the same tab does
    // not turn its models off and on.
    if (const Ref<GameObject>* root = entry(Model_Main_Obj, t - 1);
        root && *root && !(*root)->activeSelf()) {
        setAllActive(Model_Main_Obj, false);
        (*root)->setActive(true);
    }

    int glow = 1;
    if (auto cat = categoryOf(*this, t)) {
        if (t == kSkinTab) {
            const int k = SKIN_ID;
            Show_Category_Preview(AllCharacter_Model, k);
            setAllActive(AllCharacter_PREV, false);
            // The neighbours of skin k sit at index k - 2 and index k. With k = 3, index 1 shows
            // skin 2 and index 3 shows skin 4; the first skin has no previous model and the last
            // has no next one.
            if (k > 1) setActiveAt(AllCharacter_PREV, k - 2, true);
            setAllActive(AllCharacter_NEXT, false);
            if (k < static_cast<int>(AllCharacter_NEXT.size()))
                setActiveAt(AllCharacter_NEXT, k, true);
            // Must run before the loop below, because it uncovers owned cells and the loop then
            // covers the tenth and later ones again.
            Fill_Grid(All_Skin_Img, cat->kind);
            setAllActive(ComingSoon_TXT, true);
            // Cells from the tenth on are placeholders on this tab, whatever their record says.
            for (int j = 9; j < static_cast<int>(BuyObj.size()); ++j) setActiveAt(BuyObj, j, true);
            // A skin has its own price, looked up by its number, unlike the other tabs, where the
            // slot picks the price. Without a price the text is emptied and the buy button hidden.
            const int* price = entry(BuyPrice_Value_SKIN, k - 1);
            if (BuyPrice_TXT) BuyPrice_TXT->text = price ? std::to_string(*price) : std::string();
            if (Buy_BTN_Obj) Buy_BTN_Obj->setActive(price && !owned(cat->kind, k));
            glow = k;
        } else {
            const int s = Settings::GetInt(cat->selectionKey);
            Show_Category_Preview(*cat->models, s);
            Fill_Grid(*cat->pictures, cat->kind);
            setAllActive(ComingSoon_TXT, false);
            Show_Random_Unlock_Price(*cat->prices, Settings::GetInt(cat->slotKey));
            glow = s;
        }
    }
    Set_Glow(glow);

    // The free unlock is offered only while the tab has something left to unlock: on a tab
    // with nothing locked its sequence would find no cell and never give the buttons back.
    if (_BTN_Free_Unlock_Button) {
        bool anyLocked = false;
        if (auto cat = categoryOf(*this, t))
            for (int n = 1; n <= shop::itemCount(*cat) && !anyLocked; ++n)
                anyLocked = !owned(cat->kind, n);
        _BTN_Free_Unlock_Button->gameObject().setActive(anyLocked);
    }

    // Switching the preview character off and on makes its holders show the new selection.
    if (Main_Player) {
        Main_Player->setActive(false);
        Main_Player->setActive(true);
    }
}

void Purchase_Script::Show_Category_Preview(const std::vector<Ref<GameObject>>& models,
                                            int number) {
    setAllActive(models, false);
    setActiveAt(models, number - 1, true);
}

// With five prices, slots 0 to 3 show the button and slot 4 hides it. The cast to int matters for
// an empty list: the limit becomes -1 and the button stays hidden, where unsigned arithmetic would
// wrap to a huge limit.
void Purchase_Script::Show_Random_Unlock_Price(const std::vector<int>& prices, int slot) {
    const int* price = entry(prices, slot);
    if (BuyPrice_TXT) BuyPrice_TXT->text = price ? std::to_string(*price) : std::string();
    // The last price entry is never asked: once the slot reaches it every item is owned.
    if (Buy_BTN_Obj) Buy_BTN_Obj->setActive(slot < static_cast<int>(prices.size()) - 1);
}

// BuyObj is the cover of a locked cell, so cover and picture are always set to opposite states.
// The number of pictures sets how many cells are updated; a missing cell image still gets its
// cover set.
void Purchase_Script::Fill_Grid(const std::vector<Texture*>& pictures, keys::ItemKind kind) {
    for (int j = 0; j < static_cast<int>(pictures.size()); ++j) {
        const Ref<RawImage>* cell = entry(Item_RawImg, j);
        if (cell && *cell) (*cell)->texture = pictures[static_cast<std::size_t>(j)];
        const bool have = owned(kind, j + 1);
        setActiveAt(BuyObj, j, !have);
        if (cell && *cell) (*cell)->setEnabled(have);
    }
}

void Purchase_Script::Set_Glow(int cell) {
    setAllActive(Selected_Glow_Obj, false);
    setActiveAt(Selected_Glow_Obj, cell - 1, true);
}

// Only an owned item becomes the selection; a tap on a locked one just makes the click sound and
// redraws.
void Purchase_Script::BT_Item_Select(int val) {
    BT_Button_Click_Sound();
    if (auto cat = categoryOf(*this, BT_INDEX))
        if (Settings::GetInt(keys::itemBuyKey(cat->kind, val)) == 1)
            Settings::SetInt(cat->selectionKey, val);
    Check_Buy_Or_Not();
}

// Browsing also selects: stepping onto an owned skin stores it at once, while a locked skin is
// only previewed and the stored selection stays. At skin 1 the number holds and the button is
// disabled.
void Purchase_Script::BT_PREV_CHAR() {
    if (SKIN_ID > 1) --SKIN_ID;
    if (Settings::GetInt(keys::itemBuyKey(keys::ItemKind::Skin, SKIN_ID)) == 1)
        Settings::SetInt(keys::PLAYER_SELECTED_SKIN, SKIN_ID);
    if (C_NextBT) C_NextBT->interactable = true;
    if (C_PrevBT) C_PrevBT->interactable = SKIN_ID != 1;
    Check_Buy_Or_Not();
}

// The number of skin pictures sets the end of browsing. With nine pictures, stepping from 8 to 9
// disables the next button, and a further call stays at 9.
void Purchase_Script::BT_NEXT_CHAR() {
    const int last = static_cast<int>(All_Skin_Img.size());
    if (SKIN_ID < last) ++SKIN_ID;
    if (Settings::GetInt(keys::itemBuyKey(keys::ItemKind::Skin, SKIN_ID)) == 1)
        Settings::SetInt(keys::PLAYER_SELECTED_SKIN, SKIN_ID);
    if (C_NextBT) C_NextBT->interactable = SKIN_ID != last;
    if (C_PrevBT) C_PrevBT->interactable = true;
    Check_Buy_Or_Not();
}

// Handles the buy button on every tab. On the skin tab it buys the browsed skin directly;
// elsewhere the blinking-light sequence takes over. The balance is only compared here, not
// reduced.
void Purchase_Script::BT_Unlock_Random() {
    BT_Button_Click_Sound();
    // The locked buttons already keep a second purchase out; a call from code must not start
    // one either, or two sequences would hand out two items for one price.
    if (unlockRunning_) return;
    auto cat = categoryOf(*this, BT_INDEX);
    if (!cat) return;
    const int* price = BT_INDEX == kSkinTab ? entry(BuyPrice_Value_SKIN, SKIN_ID - 1)
                                            : entry(*cat->prices, Settings::GetInt(cat->slotKey));
    if (!price) return;  // nothing left on sale at this slot
    if (Settings::GetInt(keys::TOTAL_DIAMOND) < *price) {
        if (Not_Enough_Can) Not_Enough_Can->setActive(true);
        return;
    }
    // Locking waits until every refusal is past, since the early returns above have nothing that
    // would release the buttons again.
    Lock_Buy_Buttons();
    if (BT_INDEX == kSkinTab)
        BT_BUY_Menualy_Slected_SKIN();
    else
        StartSequence(Wait_Blink_Light());
}

// Buys the browsed skin and selects it. With 500 diamonds and a price of 300, the balance ends at
// 200; with Free_Unlock set, the balance is neither tested nor reduced, and the flag is used up by
// the purchase.
void Purchase_Script::BT_BUY_Menualy_Slected_SKIN() {
    const std::string key = keys::itemBuyKey(keys::ItemKind::Skin, SKIN_ID);
    const int* price = entry(BuyPrice_Value_SKIN, SKIN_ID - 1);
    // Bound straight to a button this purchase has no check in front of it: refuse what the
    // balance cannot pay rather than let it go below zero.
    const bool affordable =
        Free_Unlock || (price && Settings::GetInt(keys::TOTAL_DIAMOND) >= *price);
    // The ownership test keeps a second call from charging again for the same skin. A price entry
    // is required even for a free unlock.
    if (Settings::GetInt(key) == 0 && price && affordable) {
        Settings::SetInt(key, 1);
        Settings::SetInt(keys::PLAYER_SELECTED_SKIN, SKIN_ID);
        if (!Free_Unlock)
            Settings::SetInt(keys::TOTAL_DIAMOND, Settings::GetInt(keys::TOTAL_DIAMOND) - *price);
        Free_Unlock = false;
        if (Particle_Obj) Particle_Obj->Play();
        BT_BUY_Done_Sound();
        Debug::Log("Unlock Item : " + key);
        Settings::SetInt(keys::SKIN_BUY_SLOT, Settings::GetInt(keys::SKIN_BUY_SLOT) + 1);
    } else if (Settings::GetInt(key) == 0 && price && Not_Enough_Can) {
        Not_Enough_Can->setActive(true);
    }
    // Whatever happened, the buttons come back: a purchase that bought nothing must not leave
    // the shop locked behind its blocker.
    Release_Buy_Buttons();
    // The redraw follows the release and hides the buy button once the skin is owned.
    Check_Buy_Or_Not();
}

void Purchase_Script::BT_Button_Click_Sound() {
    if (Sound_Manager::instance) Sound_Manager::instance->BT_CLICK_Sound();
}

// The vibration does not depend on the sound manager, so a scene without one still gives feedback.
void Purchase_Script::BT_BUY_Done_Sound() {
    if (Sound_Manager::instance) Sound_Manager::instance->BT_BUY_CLICK_Sound();
    vibrateIfAllowed(HapticKind::Success);
}

// Release_Buy_Buttons undoes exactly these three steps, so a control added to one belongs in the
// other too. References that are not set are skipped.
void Purchase_Script::Lock_Buy_Buttons() {
    if (_BTN_BUY_Button) _BTN_BUY_Button->interactable = false;
    if (_BTN_Free_Unlock_Button) _BTN_Free_Unlock_Button->interactable = false;
    if (_BTN_Disable_Obj) _BTN_Disable_Obj->setActive(true);
}

void Purchase_Script::Release_Buy_Buttons() {
    if (_BTN_BUY_Button) _BTN_BUY_Button->interactable = true;
    if (_BTN_Free_Unlock_Button) _BTN_Free_Unlock_Button->interactable = true;
    if (_BTN_Disable_Obj) _BTN_Disable_Obj->setActive(false);
}

// Registers the scene references, price lists and button handlers by name. Running state such as
// SKIN_ID, BT_INDEX and Free_Unlock is left out.
void Purchase_Script::describe(Fields<Purchase_Script>& f) {
    using S = Purchase_Script;
    f.field("Selected_BT_", &S::Selected_BT_)
        .field("Selected_Texture", &S::Selected_Texture)
        .field("Tab_Buttons", &S::Tab_Buttons)
        .field("Model_Main_Obj", &S::Model_Main_Obj)
        .field("AllBAT_Model", &S::AllBAT_Model)
        .field("AllBall_Model", &S::AllBall_Model)
        .field("AllCharacter_Model", &S::AllCharacter_Model)
        .field("AllCharacter_PREV", &S::AllCharacter_PREV)
        .field("AllCharacter_NEXT", &S::AllCharacter_NEXT)
        .field("Item_RawImg", &S::Item_RawImg)
        .field("BuyObj", &S::BuyObj)
        .field("Selected_Glow_Obj", &S::Selected_Glow_Obj)
        .field("Random_Light_Obj", &S::Random_Light_Obj)
        .field("All_Bat_Img", &S::All_Bat_Img)
        .field("All_Ball_Img", &S::All_Ball_Img)
        .field("All_Skin_Img", &S::All_Skin_Img)
        .field("BuyPrice_Value_BAT", &S::BuyPrice_Value_BAT)
        .field("BuyPrice_Value_BALL", &S::BuyPrice_Value_BALL)
        .field("BuyPrice_Value_SKIN", &S::BuyPrice_Value_SKIN)
        .field("BuyPrice_TXT", &S::BuyPrice_TXT)
        .field("Buy_BTN_Obj", &S::Buy_BTN_Obj)
        .field("_BTN_BUY_Button", &S::_BTN_BUY_Button)
        .field("_BTN_Free_Unlock_Button", &S::_BTN_Free_Unlock_Button)
        .field("_BTN_Disable_Obj", &S::_BTN_Disable_Obj)
        .field("Not_Enough_Can", &S::Not_Enough_Can)
        .field("ComingSoon_TXT", &S::ComingSoon_TXT)
        .field("Particle_Obj", &S::Particle_Obj)
        .field("C_PrevBT", &S::C_PrevBT)
        .field("C_NextBT", &S::C_NextBT)
        .field("Main_Player", &S::Main_Player)
        .method("Main_Button_Select", &S::Main_Button_Select)
        .method("BT_Item_Select", &S::BT_Item_Select)
        .method("BT_PREV_CHAR", &S::BT_PREV_CHAR)
        .method("BT_NEXT_CHAR", &S::BT_NEXT_CHAR)
        .method("BT_Unlock_Random", &S::BT_Unlock_Random)
        .method("BT_BUY_Menualy_Slected_SKIN", &S::BT_BUY_Menualy_Slected_SKIN)
        .method("BT_Button_Click_Sound", &S::BT_Button_Click_Sound)
        .method("FREE_Unlock_Item", &S::FREE_Unlock_Item)
        .method("WatchVideo_To_Free_Item", &S::WatchVideo_To_Free_Item)
        .method("WatchVideo_To_Free_Diamond", &S::WatchVideo_To_Free_Diamond);
}

// A negative price would pass the balance test and then add diamonds: 500 minus -100 gives 600.
// Zero is accepted, and so are empty lists.
std::string Purchase_Script::validate(const Purchase_Script& s) {
    for (const std::vector<int>* prices :
         {&s.BuyPrice_Value_BAT, &s.BuyPrice_Value_BALL, &s.BuyPrice_Value_SKIN})
        for (int p : *prices)
            if (p < 0) return "prices must not be negative";
    return {};
}

}  // namespace bl
