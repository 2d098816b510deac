// The level controller's second half: the running result of the finish-line gates, the win
// dialog's reward, the collect buttons with the video bonus, the skip-level reward, the
// diamond payment and its fly-in, and the reload into the next level.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/ads/ads_controller.h"
#include "game/arithmetic/result_fold.h"
#include "game/audio/sound_manager.h"
#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/level/zone_payout.h"
#include "game/race/ui_manager.h"
#include "platform/animation.h"
#include "platform/settings.h"

namespace bl {

namespace {
constexpr float kTallyPeriod = 0.1f;
// The fly-in lands before the reload unloads the scene that shows it: keep the reload the
// longer of the two.
constexpr float kDiamondFlyInSeconds = 1.2f;
constexpr float kNextLevelDelay = 1.5f;
static_assert(kNextLevelDelay > kDiamondFlyInSeconds);

constexpr int kLastSlot = 10;
constexpr int kRepeatFromSlot = 6;
constexpr int kRateEvery = 2;     // counts 0, 1, 2 before the prompt is armed
constexpr int kNewItemEvery = 3;  // counts 0, 1, 2, 3 before the flag is raised

// Slots run 1..10 and then repeat 6..10; the shown number keeps counting.
void advanceSavedLevel() {
    const int slot = Settings::GetInt(keys::GAME_LEVEL);
    Settings::SetInt(keys::GAME_LEVEL, slot < kLastSlot ? slot + 1 : kRepeatFromSlot);
    Settings::SetInt(keys::DISPLAY_LVL_NUMBER,
                     wrappingAdd(Settings::GetInt(keys::DISPLAY_LVL_NUMBER), 1));
}

void restartIntoNextLevel() {
    if (UIManager::instance) UIManager::instance->RestartGame();
}

// The amount as a whole number of diamonds, toward zero; out-of-range amounts stop at the
// int32 limits rather than being undefined.
int wholeDiamonds(float val) {
    if (std::isnan(val)) return 0;
    if (val >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (val <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(val);
}

// "0" number format: no decimals, halves away from zero.
std::string noDecimals(float val) {
    if (!std::isfinite(val)) return std::to_string(wholeDiamonds(val));
    return std::to_string(std::llround(static_cast<double>(val)));
}
}  // namespace

Sequence playArea::Wait_Win_Couting_Check() {
    for (;;) {
        WIN_ANS_TOTAL = foldLeftToRight(NUMBER, OPERATOR, WIN_ANS_TOTAL);
        co_await Seconds(kTallyPeriod);
    }
}

void playArea::WIN_Dialog_Calculation_Display() {
    if (!levelAdvanced_) {
        levelAdvanced_ = true;
        advanceSavedLevel();
    }
    // The zone the runner reached scales the payout; a win never costs diamonds, so a result
    // below zero pays nothing.
    TEMP_REWARD_Multiply = zoneFactor(Cur_Reward_Multiply);
    Final_Collect_RWD_Value = zonePayout(WIN_ANS_TOTAL, Cur_Reward_Multiply);
    const std::string reward = std::to_string(Final_Collect_RWD_Value);
    if (Win_Reward_TXT) Win_Reward_TXT->text = reward;
    if (Collect_Reward_TXT) Collect_Reward_TXT->text = reward;
    // The dialog opens in this frame, after Update has drawn the label: it must not show the
    // bonus of the reward before this one for a frame.
    showBonus();
}

void playArea::BT_Collect_Reward() {
    if (rewardCollected_) return;
    rewardCollected_ = true;
    if (Touch_Disable_Obj) Touch_Disable_Obj->setActive(true);
    if (double_reward) {
        double_reward = false;
        Collect_Diamond_Anim_HomeScreen(
            static_cast<float>(wrappingMul(Final_Collect_RWD_Value, VIDEO_MTR_Multiply)));
    } else {
        Collect_Diamond_Anim_HomeScreen(static_cast<float>(Final_Collect_RWD_Value));
        INS_ADS_Show();
    }
    if (Sound_Manager::instance) Sound_Manager::instance->Coin_Collect_Button_Sound();

    const int opened = Settings::GetInt(keys::RATE_Dialog_Open);
    if (opened < kRateEvery || Settings::GetInt(keys::RATE_CLICK) != 0) {
        Settings::SetInt(keys::RATE_Dialog_Open, opened + 1);
    } else {
        Settings::SetInt(keys::RATE_Dialog_Open, 0);
        Settings::SetInt(keys::SHOW_RATEUS_DIALOG, 1);
    }
    const int newItem = Settings::GetInt(keys::NEW_BTN_CHK);
    if (newItem < kNewItemEvery) {
        Settings::SetInt(keys::NEW_BTN_CHK, newItem + 1);
    } else {
        Settings::SetInt(keys::NEW_BTN_CHK, 0);
        Settings::SetInt(keys::NEW_BTN_Open, 1);
    }
    StartSequence(Wait_For_Next_LVL());
}

Sequence playArea::Wait_For_Next_LVL() {
    co_await Seconds(kNextLevelDelay);
    restartIntoNextLevel();
}

// Freezing the needle freezes the video multiplier at the value the player saw.
void playArea::WatchVideo_To_2X_Reward() {
    Settings::SetInt(keys::REWARD_ADS_CALL, keys::kRewardDoubleLevelReward);
    if (Arrow_MTR_OBJ)
        if (Animation* swing = Arrow_MTR_OBJ->getComponent<Animation>()) swing->Stop();
    if (AdsController::instance) AdsController::instance->ShowRewardedVideo();
}

void playArea::BT_Collect_Reward_2X_Double() {
    if (rewardCollected_) return;
    double_reward = true;
    BT_Collect_Reward();
    if (Gift_Box) Gift_Box->texture = open_Gift_img;
}

void playArea::WatchVideo_To_SkipLEVEL() {
    Settings::SetInt(keys::REWARD_ADS_CALL, keys::kRewardSkipLevel);
    if (AdsController::instance) AdsController::instance->ShowRewardedVideo();
}

void playArea::BT_SkipLevel() {
    if (!levelAdvanced_) {
        levelAdvanced_ = true;
        advanceSavedLevel();
    }
    restartIntoNextLevel();
}

// The diamonds are stored in the frame that grants them, with whatever else that frame
// settles (the cleared video request, the collect), so a kill during the fly-in can neither
// lose a reward that was granted nor pay one twice. The balance on screen still rises only
// when the fly-in lands.
void playArea::Collect_Diamond_Anim_HomeScreen(float val) {
    // Every caller pays a reward; none of them may take diamonds away (a product that wrapped
    // below zero included), and the label shows what lands.
    if (!(val > 0.0f)) val = 0.0f;
    if (GameObject* flyIn = Diamond_Anim_Obj_Home_SC.get()) {
        if (Text* label = flyIn->getComponentInChildren<Text>(true))
            label->text = "+" + noDecimals(val);
        flyIn->setActive(false);
        flyIn->setActive(true);
        if (Animation* anim = flyIn->getComponent<Animation>()) anim->Play();
    }
    const int paid = wholeDiamonds(val);
    const int before = Settings::GetInt(keys::TOTAL_DIAMOND);
    Settings::SetInt(keys::TOTAL_DIAMOND, wrappingAdd(before, paid));
    // What the store gained, which is what the label holds back (a wrapped total included).
    const int gained = wrappingSub(Settings::GetInt(keys::TOTAL_DIAMOND), before);
    diamondsInFlight_ = wrappingAdd(diamondsInFlight_, gained);
    StartSequence(Wait_Collect_Diamond(gained));
}

Sequence playArea::Wait_Collect_Diamond(int gained) {
    co_await Seconds(kDiamondFlyInSeconds);
    diamondsInFlight_ = wrappingSub(diamondsInFlight_, gained);
}

int playArea::ShownDiamonds() const {
    return wrappingSub(Settings::GetInt(keys::TOTAL_DIAMOND), diamondsInFlight_);
}

void playArea::INS_ADS_Show() {
    if (AdsController::instance) AdsController::instance->ShowInterstitial();
}

void playArea::describeResult(Fields<playArea>& f) {
    f.method("WIN_Dialog_Calculation_Display", &playArea::WIN_Dialog_Calculation_Display)
        .method("BT_Collect_Reward", &playArea::BT_Collect_Reward)
        .method("WatchVideo_To_2X_Reward", &playArea::WatchVideo_To_2X_Reward)
        .method("BT_Collect_Reward_2X_Double", &playArea::BT_Collect_Reward_2X_Double)
        .method("WatchVideo_To_SkipLEVEL", &playArea::WatchVideo_To_SkipLEVEL)
        .method("BT_SkipLevel", &playArea::BT_SkipLevel)
        .method("Collect_Diamond_Anim_HomeScreen", &playArea::Collect_Diamond_Anim_HomeScreen)
        .method("INS_ADS_Show", &playArea::INS_ADS_Show);
}

}  // namespace bl
