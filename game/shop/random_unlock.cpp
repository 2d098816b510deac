// The random unlock: a light hops over the locked cells of the tab, then runs again up to a
// drawn winner, which becomes owned and selected. Paid unlocks cost the price at the tab's buy
// slot; a free unlock costs nothing but still advances the slot.
#include <string>

#include "game/ads/ads_controller.h"
#include "game/audio/sound_manager.h"
#include "game/common/keys.h"
#include "game/shop/purchase_script.h"
#include "game/shop/shop_category.h"
#include "platform/core/time.h"
#include "platform/settings.h"

namespace bl {

namespace {
constexpr float kLightStep = 0.3f;
}  // namespace

void Purchase_Script::Light_Cell(int cell, bool on) {
    shop::setActiveAt(Random_Light_Obj, cell, on);
    if (on) BT_Button_Click_Sound();
}

Sequence Purchase_Script::Wait_Blink_Light() {
    unlockRunning_ = true;
    TEMP_Total_Count = 0;
    bool done = false;
    const auto cat = shop::categoryOf(*this, BT_INDEX);
    if (!cat) {
        unlockRunning_ = false;
        Check_Buy_Or_Not();
        co_return;
    }
    const int count = shop::itemCount(*cat);
    auto locked = [&](int i) { return Settings::GetInt(keys::itemBuyKey(cat->kind, i + 1)) == 0; };

    for (int i = 0; i < count; ++i) {
        if (!locked(i)) continue;
        Light_Cell(i, true);
        co_await Seconds{kLightStep};
        Light_Cell(i, false);
        ++TEMP_Total_Count;
    }

    TEMP_Random = Random::Range(0, TEMP_Total_Count);
    Debug::Log("Random NO. : " + std::to_string(TEMP_Random));
    TEMP_Total_Count = 0;

    for (int i = 0; i < count; ++i) {
        const std::string key = keys::itemBuyKey(cat->kind, i + 1);
        if (Settings::GetInt(key) == 0 && TEMP_Total_Count == TEMP_Random && !done) {
            Settings::SetInt(key, 1);
            Settings::SetInt(cat->selectionKey, i + 1);
            const int slot = Settings::GetInt(cat->slotKey);
            if (!Free_Unlock)
                if (const int* price = shop::entry(*cat->prices, slot))
                    Settings::SetInt(keys::TOTAL_DIAMOND,
                                     Settings::GetInt(keys::TOTAL_DIAMOND) - *price);
            Free_Unlock = false;
            if (Particle_Obj) Particle_Obj->Play();
            BT_BUY_Done_Sound();
            Debug::Log("Unlock Item : " + key);
            Settings::SetInt(cat->slotKey, slot + 1);
            Release_Buy_Buttons();
            done = true;
            ++TEMP_Total_Count;
        } else if (Settings::GetInt(key) == 0 && !done) {
            Light_Cell(i, true);
            co_await Seconds{kLightStep};
            Light_Cell(i, false);
            ++TEMP_Total_Count;
        }
    }

    // Nothing was left to unlock: give the shop back instead of leaving it blocked, and do not
    // let a free flag carry over to the next paid purchase.
    if (!done) {
        Free_Unlock = false;
        Release_Buy_Buttons();
    }
    unlockRunning_ = false;
    Check_Buy_Or_Not();
}

void Purchase_Script::OnDisable() {
    // The running unlock dies with this object going inactive; what it had switched must not
    // stay stuck on.
    if (!unlockRunning_) return;
    unlockRunning_ = false;
    Free_Unlock = false;
    shop::setAllActive(Random_Light_Obj, false);
    Release_Buy_Buttons();
}

void Purchase_Script::FREE_Unlock_Item() {
    if (unlockRunning_) return;
    Free_Unlock = true;
    Lock_Buy_Buttons();
    StartSequence(Wait_Blink_Light());
}

// A free item is paid for with a watched video: the ad controller's reward dispatch runs the
// unlock. With no video on offer the controller's toast says so and nothing unlocks.
void Purchase_Script::WatchVideo_To_Free_Item() {
    if (unlockRunning_) return;
    Settings::SetInt(keys::REWARD_ADS_CALL, keys::kRewardFreeItem);
    if (AdsController::instance) AdsController::instance->ShowRewardedVideo();
}

// The diamonds are paid by the ad controller's reward dispatch once the video has been
// watched; without an ad controller only the request is left behind.
void Purchase_Script::WatchVideo_To_Free_Diamond() {
    Settings::SetInt(keys::REWARD_ADS_CALL, keys::kRewardFreeDiamonds);
    if (AdsController::instance) AdsController::instance->ShowRewardedVideo();
}

}  // namespace bl
