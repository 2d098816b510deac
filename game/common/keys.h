// Every settings-store key the game reads or writes, in one place. No other file spells a key
// as a string literal: a typo here is one fix, a typo at a call site is a silent new key.
#pragma once

#include <string>
#include <string_view>

namespace bl::keys {

// Level progress.
inline constexpr std::string_view GAME_LEVEL = "GAME_LEVEL";
inline constexpr std::string_view DISPLAY_LVL_NUMBER = "DISPLAY_LVL_NUMBER";
inline constexpr std::string_view GAME_LEVEL_Direct1 = "GAME_LEVEL_Direct1";

// Currency and rewarded videos.
inline constexpr std::string_view TOTAL_DIAMOND = "TOTAL_DIAMOND";
inline constexpr std::string_view REWARD_ADS_CALL = "REWARD_ADS_CALL";
// What a finished rewarded video pays, as stored in REWARD_ADS_CALL before asking for it.
inline constexpr int kRewardDoubleLevelReward = 3;
inline constexpr int kRewardSkipLevel = 6;
// The shop's free-diamonds video; the free-item button stores 2, which pays nothing.
inline constexpr int kRewardFreeDiamonds = 1;
inline constexpr int kRewardFreeItem = 2;

// Rate prompt.
inline constexpr std::string_view RATE_Dialog_Open = "RATE_Dialog_Open";
inline constexpr std::string_view SHOW_RATEUS_DIALOG = "SHOW_RATEUS_DIALOG";
inline constexpr std::string_view RATE_CLICK = "RATE_CLICK";
inline constexpr std::string_view RATE_CLICK_YES = "RATE_CLICK_YES";
inline constexpr std::string_view RATE_CLICK_NO = "RATE_CLICK_NO";

// New-item counter.
inline constexpr std::string_view NEW_BTN_CHK = "NEW_BTN_CHK";
inline constexpr std::string_view NEW_BTN_Open = "NEW_BTN_Open";

// Audio and vibration settings; the switches mean on at 0.
inline constexpr std::string_view MusicOnOff = "MusicOnOff";
inline constexpr std::string_view SoundOnOff = "SoundOnOff";
inline constexpr std::string_view VibrateOnOff = "VibrateOnOff";
inline constexpr std::string_view MUSIC_VOLUME = "MUSIC_VOLUME";
inline constexpr std::string_view SOUND_VOLUME = "SOUND_VOLUME";
inline constexpr std::string_view NEW_UPDATE_OneTIME_Value_SET = "NEW_UPDATE_OneTIME_Value_SET";
inline constexpr std::string_view SOUND = "SOUND";

// Shop records.
inline constexpr std::string_view FirstTime_SHOP_DEFAULT_Value_NEW =
    "FirstTime_SHOP_DEFAULT_Value_NEW";
inline constexpr std::string_view PLAYER_SELECTED_BAT = "PLAYER_SELECTED_BAT";
inline constexpr std::string_view PLAYER_SELECTED_BALL = "PLAYER_SELECTED_BALL";
inline constexpr std::string_view PLAYER_SELECTED_SKIN = "PLAYER_SELECTED_SKIN";
inline constexpr std::string_view BAT_BUY_SLOT = "BAT_BUY_SLOT";
inline constexpr std::string_view BALL_BUY_SLOT = "BALL_BUY_SLOT";
inline constexpr std::string_view SKIN_BUY_SLOT = "SKIN_BUY_SLOT";

// Marker value the one-time set-ups write once they have run.
inline constexpr int kOneTimeDone = 100;

enum class ItemKind { Bat, Ball, Skin };
inline constexpr int kItemsPerKind = 10;

// Ownership key of item `number` (1..10) of a kind, e.g. "BALL_10_BUY".
inline std::string itemBuyKey(ItemKind kind, int number) {
    const char* prefix = kind == ItemKind::Bat    ? "BAT_"
                         : kind == ItemKind::Ball ? "BALL_"
                                                  : "SKIN_";
    return std::string(prefix) + std::to_string(number) + "_BUY";
}

// Declares every key above with the kind of value the game reads it as (platform/store_keys.h);
// part of registering the game's types.
void declareKinds();

}  // namespace bl::keys
