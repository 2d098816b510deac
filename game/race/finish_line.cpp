/*
 * Lets the first runner to cross decide the race, then sets both runners going on their win or
 * lose behaviour. The result is kept in gameFinished and isPlayerWinner, so later contacts follow
 * it and cannot change the winner.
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
    // True only for the contact that decides the race in the player's favour, so the bursts are
    // not placed and played again on later contacts.
    bool won = false;
    if (!gameFinished) {
        if (o.compareTag(tags::Player)) {
            gameFinished = true;
            isPlayerWinner = true;
            won = true;
        } else if (o.compareTag(tags::Enemy)) {
            gameFinished = true;
            isPlayerWinner = false;
        } else {
            return;
        }
    }
    // Looked up after the result is stored, so the flags are set even in a scene with no
    // LevelManager.
    LevelManager* match = FindObjectOfType<LevelManager>();
    if (!match) return;
    Player& player = *match->GetPlayer();
    Player& enemy = *match->GetEnemy();
    if (isPlayerWinner) {
        if (won) celebrate(o.transform());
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
        match->OnLose();
    }
}

// Each burst takes its x from the runner and its y and z from the line, with its own local
// position as the offset: a runner at x 2 and an offset of 0.5 give 2.5.
void FinishLine::celebrate(const Transform& runner) {
    for (const Ref<ParticleSystem>& burst : Burst) {
        if (!burst) continue;
        Transform& t = burst->transform();
        const Vector3 own = t.localPosition();
        t.setPosition({runner.position().x + own.x, transform().position().y + own.y,
                       transform().position().z + own.z});
        burst->Play();
    }
}

void FinishLine::describe(Fields<FinishLine>& f) {
    f.field("gameFinished", &FinishLine::gameFinished)
        .field("isPlayerWinner", &FinishLine::isPlayerWinner)
        .field("Burst", &FinishLine::Burst);
}

}  // namespace bl
