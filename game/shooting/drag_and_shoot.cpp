#include "game/shooting/drag_and_shoot.h"

#include "game/runner/player.h"
#include "platform/core/time.h"

namespace bl {

void DragAndShoot::StartQuickShots() {
    areQuickShotsStarted = true;
    StartSequence(Wait_QuickShot());
}

// One shot, then a fresh sequence after the reload delay; a pause or a stopped runner at the
// moment of a check ends the chain for good.
Sequence DragAndShoot::Wait_QuickShot() {
    if (Time::timeScale() <= 0.0f || !player || player->isGameOver) co_return;
    if (launcherFPS) launcherFPS->launchNow();
    co_await Seconds(player->ballReadyDelay + Time::deltaTime());
    StartSequence(Wait_QuickShot());
}

void DragAndShoot::describe(Fields<DragAndShoot>& f) {
    f.field("player", &DragAndShoot::player)
        .field("areQuickShotsStarted", &DragAndShoot::areQuickShotsStarted)
        .field("launcherFPS", &DragAndShoot::launcherFPS)
        .method("StartQuickShots", &DragAndShoot::StartQuickShots);
}

std::string DragAndShoot::validate(const DragAndShoot& d) {
    if (!d.player) return "player is required (the runner whose win starts the quick shots)";
    if (!d.launcherFPS) return "launcherFPS is required (the launcher that fires the quick shots)";
    return {};
}

}  // namespace bl
