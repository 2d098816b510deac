#include "game/arithmetic/math_door_glass.h"

#include "game/arithmetic/door_answer_manage.h"
#include "game/audio/sound_manager.h"
#include "game/audio/vibration.h"
#include "game/common/spawn.h"
#include "game/common/vocabulary.h"
#include "game/level/play_area.h"
#include "game/race/level_manager.h"
#include "game/runner/player.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace bl {

void Lose_Level_Now(bool asObstacle) {
    Debug::Log("GAme Over");
    // A level built without a match manager has no run to end; skipping beats a crash.
    LevelManager* match = FindObjectOfType<LevelManager>();
    if (!match) return;
    if (Player* runner = match->GetPlayer()) {
        if (asObstacle) runner->IS_Obstacle = true;
        runner->StopAndFailDance();
    }
    match->OnLose();
}

void Math_Door_Glass::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player)) return;
    CheckAnswer(IS_answer);
}

void Math_Door_Glass::CheckAnswer(bool isAns) {
    // The pane leaves at the end of the frame; a second collider of the runner touching it in
    // the same step must not answer twice.
    if (answered_) return;
    // A pane of a set that has had its answer stays as it is and counts for nothing.
    if (Door_Answer_Manage* set = gameObject().getComponentInParent<Door_Answer_Manage>();
        set && !set->Take_Answer())
        return;
    answered_ = true;
    playArea* level = playArea::instance.get();
    if (isAns) {
        if (level) level->Cur_Brain_Power += 1.0f;
        if (Sound_Manager::instance) Sound_Manager::instance->Positive_Collect_Sound();
        if (level) level->Call_Right_Emoji();
    } else if (level) {
        if (level->Cur_Brain_Power > 0.0f)
            level->Cur_Brain_Power -= 1.0f;
        else
            Lose_Level_Now(false);
        if (Sound_Manager::instance) Sound_Manager::instance->Nagative_Collect_Sound();
        level->Call_Wrong_Emoji();
    }
    spawnTemplate(templates::Collect_Effect, transform().position(), transform().rotation());
    spawnTemplate(templates::Break_Door_Glass, transform().position(), transform().rotation());
    Vibrate_Call();
    if (Sound_Manager::instance) Sound_Manager::instance->Glass_Break_Sound();
    Destroy(gameObject());
}

void Math_Door_Glass::Vibrate_Call() {
    vibrateIfAllowed(HapticKind::Vibrate);
}

void Math_Door_Glass::describe(Fields<Math_Door_Glass>& f) {
    f.field("IS_answer", &Math_Door_Glass::IS_answer)
        .method("CheckAnswer", &Math_Door_Glass::CheckAnswer);
}

}  // namespace bl
