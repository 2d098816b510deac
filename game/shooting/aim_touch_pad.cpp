/*
 * Press and release both update the touch flag before calling the launcher, and do nothing without
 * one.
 */
#include "game/shooting/aim_touch_pad.h"

namespace bl {

void AimTouchPad::OnMouseDown() {
    if (!launcherFPS) return;
    launcherFPS->touch = true;
    launcherFPS->touchEnter();
}

void AimTouchPad::OnMouseUp() {
    if (!launcherFPS) return;
    launcherFPS->touch = false;
    launcherFPS->launchNow();
}

}  // namespace bl
