// How a run ends: the win run after the finish line, the win dance and the fail dance.
#include <string>

#include "game/audio/sound_manager.h"
#include "game/audio/vibration.h"
#include "game/common/vocabulary.h"
#include "game/runner/player.h"
#include "game/shooting/drag_and_shoot.h"
#include "platform/core/time.h"

namespace bl {

void Player::StartWinCondition() {
    isWin = true;
    if (dragAndShoot) dragAndShoot->StartQuickShots();
    animator->SetTrigger(std::string(clips::levelEnd));
}

void Player::StopAndWinDance() {
    isGameOver = true;
    // One chance in three for the first dance.
    const int r = Random::Range(0, 3);
    playClip(r == 0 ? clips::dance_win1 : clips::dance_win2);
    turnSkinAbout();
    vibrateIfAllowed(HapticKind::Success);
    if (LevelUP_Effect) LevelUP_Effect->Play();
    if (All_Gun_Obj) All_Gun_Obj->setActive(false);
}

void Player::StopAndFailDance() {
    isGameOver = true;
    if (IS_Obstacle) {
        // A hazard ends the run as a death, facing on down the track.
        if (Player_Anim_Obj) {
            Player_Anim_Obj->setSpeed(std::string(clips::death), 1.5f);
            Player_Anim_Obj->Play(std::string(clips::death));
        }
        if (Sound_Manager::instance) Sound_Manager::instance->Character_Death_Sound();
    } else {
        playClip(clips::dance_fail);
        turnSkinAbout();
    }
    vibrateIfAllowed(HapticKind::Success);
}

// Dances face back along the track, towards the camera.
void Player::turnSkinAbout() {
    if (Player_Anim_Obj) Player_Anim_Obj->transform().setEulerAngles({0.0f, 180.0f, 0.0f});
}

}  // namespace bl
