/*
 * Makes the shooting behaviours known to the type registry, pairing each class with the string
 * name it is registered under; the pairs stand alone, so none relies on an earlier one.
 */
#include "game/shooting/register_shooting.h"

#include "game/shooting/aim_touch_pad.h"
#include "game/shooting/arrow.h"
#include "game/shooting/ball.h"
#include "game/shooting/drag_and_shoot.h"
#include "game/shooting/launcher_fps.h"
#include "game/shooting/shooter_ai.h"

namespace bl {

void registerShootingTypes() {
    registerType<Ball>("Ball");
    registerType<EnemyBall>("EnemyBall");
    registerType<LauncherFPS>("LauncherFPS");
    registerType<DragAndShoot>("DragAndShoot");
    registerType<ShooterAI>("ShooterAI");
    registerType<arrow>("arrow");
    registerType<AimTouchPad>("AimTouchPad");
}

}  // namespace bl
