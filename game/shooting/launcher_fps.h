// The player's launcher, as far as the quick-shot driver reaches it: a pending launch that
// the launcher's own frame step fires.
#pragma once

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class LauncherFPS final : public Behaviour {
public:
    BL_TYPE(LauncherFPS)
    bool launch = false;

    // Several requests before the next frame still fire one ball.
    void launchNow() { launch = true; }

    static void describe(Fields<LauncherFPS>& f) {
        f.field("launch", &LauncherFPS::launch).method("launchNow", &LauncherFPS::launchNow);
    }
};

}  // namespace bl
