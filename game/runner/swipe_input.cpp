/*
 * Writes an accepted swipe straight into the runner as a side and a direction flag, with the
 * runner's own Swipe_Step as the lock, and starts the timer sequence that clears them.
 */
#include "game/runner/swipe_input.h"

#include "game/audio/sound_manager.h"
#include "game/runner/player.h"

namespace bl {

void SwipeInput::Awake() {
    Instance = this;
}

void SwipeInput::step(int side) {
    Player& runner = *player_script;
    if (runner.Swipe_Step) return;
    if (Sound_Manager::instance) Sound_Manager::instance->Swipe_Sound();
    runner.S_POS = side;
    runner.Swipe_Step = true;
    if (side < 0)
        runner.LEFT_Swipe = true;
    else
        runner.Right_Swipe = true;
    StartSequence(Wait_Step_End());
}

// The only thing that ends a step; it waits in game time, so a pause holds the step open.
Sequence SwipeInput::Wait_Step_End() {
    co_await Seconds(kStepSeconds);
    // The runner reference can empty during the wait, so it is tested again here.
    if (!player_script) co_return;
    // S_POS is not cleared: after a left step it still reads -1 until the next accepted swipe.
    player_script->Swipe_Step = false;
    player_script->LEFT_Swipe = false;
    player_script->Right_Swipe = false;
}

void SwipeInput::describe(Fields<SwipeInput>& f) {
    f.field("player_script", &SwipeInput::player_script)
        .method("BT_LEFT_Swipe", &SwipeInput::BT_LEFT_Swipe)
        .method("BT_Right_Swipe", &SwipeInput::BT_Right_Swipe);
}

std::string SwipeInput::validate(const SwipeInput& s) {
    return s.player_script ? std::string()
                           : "player_script is required (the runner that lane steps move)";
}

}  // namespace bl
