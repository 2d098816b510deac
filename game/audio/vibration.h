// Vibrate if allowed: the one rule every haptic in the game follows. Only the vibration switch
// and the haptic manager's presence decide; sound settings never do.
#pragma once

#include "game/common/keys.h"
#include "game/common/switches.h"
#include "platform/haptics.h"

namespace bl {

inline void vibrateIfAllowed(HapticKind kind) {
    if (!isSwitchOn(keys::VibrateOnOff)) return;
    if (!HapticManager::instance) return;
    if (kind == HapticKind::Success)
        HapticManager::instance->PlaySuccess();
    else
        HapticManager::instance->PlayVibration();
}

}  // namespace bl
