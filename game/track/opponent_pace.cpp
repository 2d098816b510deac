#include "game/track/opponent_pace.h"

#include <cmath>

#include "game/race/level_manager.h"
#include "game/runner/player.h"
#include "game/shooting/shooter_ai.h"
#include "platform/core/scene.h"

namespace bl {

// The runner reads initialSpeed when the race starts (it is enabled then), so writing it while
// the level is being set up, before the start button, is what takes effect.
void Opponent_Pace::OnEnable() {
    LevelManager* match = FindObjectOfType<LevelManager>();
    if (!match) return;
    Player* enemy = match->GetEnemy();
    if (!enemy) return;
    enemy->initialSpeed = initialSpeed;
    enemy->ballReadyDelay = ballReadyDelay;
    for (ShooterAI* s : enemy->gameObject().getComponentsInChildren<ShooterAI>(true))
        s->aimError = aimError;
}

void Opponent_Pace::describe(Fields<Opponent_Pace>& f) {
    f.field("initialSpeed", &Opponent_Pace::initialSpeed)
        .field("ballReadyDelay", &Opponent_Pace::ballReadyDelay)
        .field("aimError", &Opponent_Pace::aimError);
}

std::string Opponent_Pace::validate(const Opponent_Pace& p) {
    if (!(p.initialSpeed > 0.0f && p.initialSpeed <= 20.0f))
        return "initialSpeed must be above 0 and at most 20";
    if (!(p.ballReadyDelay >= 0.1f && p.ballReadyDelay <= 10.0f))
        return "ballReadyDelay must be 0.1..10 seconds";
    if (!(p.aimError >= 0.0f && p.aimError <= 10.0f)) return "aimError must be 0..10 world units";
    return {};
}

}  // namespace bl
