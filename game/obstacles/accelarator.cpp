#include "game/obstacles/accelarator.h"

#include <cmath>

#include "game/common/vocabulary.h"
#include "game/obstacles/arrow_offset.h"
#include "game/race/level_manager.h"
#include "game/runner/player.h"
#include "platform/core/scene.h"

namespace bl {

void Accelarator::ChangeState(bool isRed) {
    if (ArrowOffSet* arrows = gameObject().getComponent<ArrowOffSet>()) arrows->IS_RED = isRed;
}

// The same rule as the runner's own percentage setter, kept here so the pad owns its maths.
void Accelarator::ProcessIncrement(float increment, Player& player) {
    player.incrementOfSpeed = player.initialSpeed * increment / 100.0f;
}

// Re-applied on every contact step, so a colour change under a runner takes effect at once.
void Accelarator::onPad(Collider& other) {
    Player* runner = matchRunnerFor(other.gameObject());
    if (!runner) return;
    const float p =
        obstacleSystem->GetIsCurrentlyRed() ? -accelaratorPercentage : accelaratorPercentage;
    ProcessIncrement(p, *runner);
}

void Accelarator::OnTriggerExit(Collider& other) {
    if (Player* runner = matchRunnerFor(other.gameObject())) ProcessIncrement(0.0f, *runner);
}

void Accelarator::describe(Fields<Accelarator>& f) {
    f.field("animator", &Accelarator::animator)
        .field("animation", &Accelarator::animation)
        .field("Single_Door", &Accelarator::Single_Door)
        .field("obstacleSystem", &Accelarator::obstacleSystem)
        .field("accelaratorPercentage", &Accelarator::accelaratorPercentage);
}

std::string Accelarator::validate(const Accelarator& a) {
    if (!a.obstacleSystem)
        return "obstacleSystem is required (the group whose colour sets the pad's sign)";
    if (!std::isfinite(a.accelaratorPercentage))
        return "accelaratorPercentage must be a finite number";
    return {};
}

}  // namespace bl
