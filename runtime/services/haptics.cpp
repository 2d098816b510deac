// The haptic manager publishes itself while it lives; events go to the installed backend.
#include "platform/haptics.h"

namespace bl {

namespace {
HapticsBackend* g_haptics = nullptr;
}

void HapticManager::install(HapticsBackend* backend) {
    g_haptics = backend;
}
HapticsBackend* HapticManager::installed() {
    return g_haptics;
}

void HapticManager::Awake() {
    if (!instance) instance = this;
}

void HapticManager::OnDestroy() {
    if (instance == this) instance.reset();
}

void HapticManager::PlayVibration() {
    if (g_haptics) g_haptics->play(HapticKind::Vibrate);
}

void HapticManager::PlaySuccess() {
    if (g_haptics) g_haptics->play(HapticKind::Success);
}

}  // namespace bl
