// The aim control on screen: pressing it raises the launcher's aim (and shows the aim line),
// letting go fires. It is the scene's way of setting the launcher's touch flag.
#pragma once

#include <string>

#include "game/shooting/launcher_fps.h"
#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class AimTouchPad final : public Behaviour {
  public:
    BL_TYPE(AimTouchPad)
    Ref<LauncherFPS> launcherFPS;

    void OnMouseDown() override;
    void OnMouseUp() override;

    static void describe(Fields<AimTouchPad>& f) {
        f.field("launcherFPS", &AimTouchPad::launcherFPS);
    }
    static std::string validate(const AimTouchPad& a) {
        return a.launcherFPS ? std::string() : "launcherFPS is required (the launcher it aims)";
    }
};

}  // namespace bl
