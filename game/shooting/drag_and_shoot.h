// The quick-shot driver: once the player's runner has won the race it asks the launcher for a
// shot every ballReadyDelay seconds until the runner stops.
#pragma once

#include <string>

#include "game/shooting/launcher_fps.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/reflection.h"

namespace bl {

class Player;

class DragAndShoot final : public Behaviour {
  public:
    BL_TYPE(DragAndShoot)
    Ref<Player> player;
    bool areQuickShotsStarted = false;
    Ref<LauncherFPS> launcherFPS;

    void StartQuickShots();

    static void describe(Fields<DragAndShoot>& f);
    static std::string validate(const DragAndShoot& d);

  private:
    Sequence Wait_QuickShot();
};

}  // namespace bl
