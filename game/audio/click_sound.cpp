/*
 * Passes each button click on to the sound manager found at the moment of the press, and does
 * nothing when there is none.
 */
#include "game/audio/click_sound.h"

#include "game/audio/sound_manager.h"

namespace bl {

void Click_Sound::BT_CLICK_Sound() {
    if (Sound_Manager::instance) Sound_Manager::instance->BT_CLICK_Sound();
}

void Click_Sound::BT_BUY_CLICK_Sound() {
    if (Sound_Manager::instance) Sound_Manager::instance->BT_BUY_CLICK_Sound();
}

void Click_Sound::describe(Fields<Click_Sound>& f) {
    f.method("BT_CLICK_Sound", &Click_Sound::BT_CLICK_Sound)
        .method("BT_BUY_CLICK_Sound", &Click_Sound::BT_BUY_CLICK_Sound);
}

}  // namespace bl
