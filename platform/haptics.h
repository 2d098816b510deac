// The haptics package: a scene singleton with a plain vibration and a success pattern. The
// headless backend records each event.
#pragma once

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

enum class HapticKind { Vibrate, Success };

class HapticsBackend {
  public:
    virtual ~HapticsBackend() = default;
    virtual void play(HapticKind kind) = 0;
};

class HapticManager final : public Behaviour {
  public:
    BL_TYPE(HapticManager)
    static inline Ref<HapticManager> instance;
    void Awake() override;
    void OnDestroy() override;
    void PlayVibration();
    void PlaySuccess();
    static void describe(Fields<HapticManager>&) {}

    // Null removes it. ScopedInstall (platform/scoped_install.h) pairs the two for a scope.
    static void install(HapticsBackend* backend);
    static HapticsBackend* installed();
};

}  // namespace bl
