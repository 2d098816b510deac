/*
 * Registers the three race behaviours in one call, each under a string equal to its class name.
 */
#include "game/race/register_race.h"

#include "game/race/finish_line.h"
#include "game/race/level_manager.h"
#include "game/race/ui_manager.h"
#include "platform/reflection.h"

namespace bl {

void registerRaceTypes() {
    registerType<LevelManager>("LevelManager");
    registerType<FinishLine>("FinishLine");
    registerType<UIManager>("UIManager");
}

}  // namespace bl
