#include "game/shooting/register_shooting.h"

#include "game/shooting/ball.h"
#include "game/shooting/drag_and_shoot.h"
#include "game/shooting/launcher_fps.h"

namespace bl {

void registerShootingTypes() {
    registerType<Ball>("Ball");
    registerType<LauncherFPS>("LauncherFPS");
    registerType<DragAndShoot>("DragAndShoot");
}

}  // namespace bl
