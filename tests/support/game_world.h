// A headless world for game tests: null audio and haptics that record, a headless app, an
// in-memory settings store and every type registered. Installed on construction; destruction
// puts back what was there before, so each test starts from a fresh install.
#pragma once

#include <memory>

#include "game/register_types.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/rendering.h"
#include "platform/scoped_install.h"
#include "platform/settings.h"
#include "runtime/audio/null/null_audio.h"
#include "runtime/core/world.h"
#include "runtime/services/headless_app.h"
#include "runtime/services/null_haptics.h"
#include "runtime/services/runtime_types.h"
#include "runtime/store/sqlite_settings_store.h"

namespace bl::test {

struct GameWorld {
    World world;
    NullAudio audio;
    NullHaptics haptics;
    HeadlessApp app;
    std::unique_ptr<SqliteSettingsStore> store = SqliteSettingsStore::openInMemory();
    // After the backends, so they go before the backends do and the world is left without.
    ScopedInstall<Audio> installedAudio{&audio};
    ScopedInstall<HapticManager> installedHaptics{&haptics};
    ScopedInstall<Application> installedApp{&app};
    ScopedInstall<Settings> installedSettings{store.get()};

    GameWorld() {
        registerRuntimeTypes();
        registerGameTypes();
        AudioListener::setVolume(1.0f);
        RenderSettings::setSkybox(nullptr);
    }
    ~GameWorld() {
        RenderSettings::setSkybox(nullptr);  // the test's materials die with it
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

}  // namespace bl::test
