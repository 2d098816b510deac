/*
 * Ties each obstacle class to the name scene files use for it. The string is the lookup key, so it
 * must stay unchanged when a class is renamed.
 */
#include "game/obstacles/register_obstacles.h"

#include "game/obstacles/accelarator.h"
#include "game/obstacles/falling_ball_trigger.h"
#include "game/obstacles/player_stoper_when_red.h"
#include "game/obstacles/smasher.h"
#include "game/obstacles/target.h"
#include "platform/reflection.h"

namespace bl {

void registerObstaclesTypes() {
    registerType<Target>("Target");
    registerType<OneHitTarget>("OneHitTarget");
    registerType<PlayerStoperWhenRed>("PlayerStoperWhenRed");
    registerType<Smasher>("Smasher");
    registerType<Accelarator>("Accelarator");
    registerType<Falling_Ball_Trigger>("Falling_Ball_Trigger");
}

}  // namespace bl
