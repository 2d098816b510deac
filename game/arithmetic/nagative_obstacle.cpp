#include "game/arithmetic/nagative_obstacle.h"

#include "game/arithmetic/math_door_glass.h"
#include "game/audio/vibration.h"
#include "game/common/vocabulary.h"
#include "game/level/play_area.h"

namespace bl {

void Nagative_Obstacle::Awake() {
    IS_ONETIME = false;
}

void Nagative_Obstacle::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player)) return;
    if (IS_ONETIME) return;
    IS_ONETIME = true;
    // The runner's fail ending reads IS_Obstacle, so it is set before the ending starts.
    Lose_Level_Now(true);
    Vibrate_Call();
    if (playArea::instance) playArea::instance->Call_Wrong_Emoji();
}

void Nagative_Obstacle::Vibrate_Call() {
    vibrateIfAllowed(HapticKind::Vibrate);
}

}  // namespace bl
