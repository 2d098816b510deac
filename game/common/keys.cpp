/*
 * Tells the settings store whether each key holds a float or an int. The two volumes are floats
 * and the rest are ints, among them the ownership keys built per item.
 */
#include "game/common/keys.h"

#include "platform/store_keys.h"

namespace bl::keys {

void declareKinds() {
    StoreKeys::declare(MUSIC_VOLUME, KeyKind::Float);
    StoreKeys::declare(SOUND_VOLUME, KeyKind::Float);
    // This list is kept by hand, so a new int key in the header needs an entry here too.
    static constexpr std::string_view kIntKeys[] = {
        GAME_LEVEL,
        DISPLAY_LVL_NUMBER,
        GAME_LEVEL_Direct1,
        TOTAL_DIAMOND,
        REWARD_ADS_CALL,
        RATE_Dialog_Open,
        SHOW_RATEUS_DIALOG,
        RATE_CLICK,
        RATE_CLICK_YES,
        RATE_CLICK_NO,
        NEW_BTN_CHK,
        NEW_BTN_Open,
        MusicOnOff,
        SoundOnOff,
        VibrateOnOff,
        NEW_UPDATE_OneTIME_Value_SET,
        SOUND,
        FirstTime_SHOP_DEFAULT_Value_NEW,
        PLAYER_SELECTED_BAT,
        PLAYER_SELECTED_BALL,
        PLAYER_SELECTED_SKIN,
        BAT_BUY_SLOT,
        BALL_BUY_SLOT,
        SKIN_BUY_SLOT,
    };
    for (std::string_view k : kIntKeys) StoreKeys::declare(k, KeyKind::Int);
    // Three kinds of ten items give 30 keys, from BAT_1_BUY to SKIN_10_BUY.
    for (ItemKind kind : {ItemKind::Bat, ItemKind::Ball, ItemKind::Skin})
        for (int n = 1; n <= kItemsPerKind; ++n)
            StoreKeys::declare(itemBuyKey(kind, n), KeyKind::Int);
}

}  // namespace bl::keys
