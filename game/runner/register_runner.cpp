/*
 * Enters seven types in the reflection registry, each under a string spelled exactly like its
 * class, underscores and lower case included; the string is separate from the identifier, so
 * renaming a class leaves its registered name unchanged.
 */
#include "game/runner/register_runner.h"

#include "game/runner/camera_follow.h"
#include "game/runner/king_rotate.h"
#include "game/runner/left_right_swipe_manage.h"
#include "game/runner/new_player_controller.h"
#include "game/runner/path_point.h"
#include "game/runner/player.h"
#include "game/runner/swipe_input.h"

namespace bl {

void registerRunnerTypes() {
    registerType<Player>("Player");
    registerType<SwipeInput>("SwipeInput");
    registerType<Left_Right_Swipe_Manage>("Left_Right_Swipe_Manage");
    registerType<NewPlayerController>("NewPlayerController");
    registerType<KingRotate>("KingRotate");
    registerType<camerafollow>("camerafollow");
    registerType<Path_Point>("Path_Point");
}

}  // namespace bl
