/*
 * Decides the race at the first contact by a tagged runner, then plays the ending for both runners
 * through the scene's LevelManager. The two flags carry the result from the tag test to the
 * ending, so a later contact goes straight to the replay. Enabling the object again clears only
 * gameFinished, which is enough because the next decision writes isPlayerWinner afresh.
 */
#include "game/race/finish_line.h"

#include "game/common/vocabulary.h"
#include "game/race/level_manager.h"
#include "game/runner/player.h"
#include "game/runner/swipe_input.h"
#include "platform/core/scene.h"

namespace bl {

void FinishLine::OnTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    if (!gameFinished) {
        if (o.compareTag(tags::Player)) {
            gameFinished = true;
            isPlayerWinner = true;
        } else if (o.compareTag(tags::Enemy)) {
            gameFinished = true;
            isPlayerWinner = false;
        } else {
            return;
        }
    }
    LevelManager* match = FindObjectOfType<LevelManager>();
    if (!match) return;
    Player& player = *match->GetPlayer();
    Player& enemy = *match->GetEnemy();
    if (isPlayerWinner) {
        player.StartWinCondition();
        enemy.StopAndFailDance();
        // The winner's last lane step is repeated, so it runs the gates on a side lane (the
        // left one when it never stepped).
        if (SwipeInput::Instance) {
            if (player.S_POS == 1)
                SwipeInput::Instance->BT_Right_Swipe();
            else
                SwipeInput::Instance->BT_LEFT_Swipe();
        }
    } else {
        player.StopAndFailDance();
        enemy.StopAndWinDance();
        // Only a loss is passed to the match from here; the winning branch opens no dialog itself.
        match->OnLose();
    }
}

void FinishLine::describe(Fields<FinishLine>& f) {
    f.field("gameFinished", &FinishLine::gameFinished)
        .field("isPlayerWinner", &FinishLine::isPlayerWinner);
}

}  // namespace bl
