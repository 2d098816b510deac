// What every front end's run shares: opening the data folder's settings store and the asset
// folder (refused in one line naming the fault), and the recording stand-ins for the phone's
// services, installed for the length of the run so nothing points at a dead backend after it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/android.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/scoped_install.h"
#include "platform/settings.h"
#include "platform/social.h"
#include "runtime/scene/json_scene_source.h"
#include "runtime/services/headless_app.h"
#include "runtime/services/null_analytics.h"
#include "runtime/services/null_android.h"
#include "runtime/services/null_haptics.h"
#include "runtime/services/simulated_ads.h"
#include "runtime/store/sqlite_settings_store.h"

namespace bl {

class AudioBackend;

struct RunData {
    std::string dataDir;
    std::unique_ptr<SqliteSettingsStore> store;
    std::unique_ptr<JsonSceneSource> assets;
};

// Registers every type a scene can name, the runtime's and the game's, with the scene type
// registry. The one place app/ reaches the game's own code; it may be called again.
void registerSceneTypes();

// Resolves the data folder, opens its store, registers every scene type and reads the asset
// folder. Nothing with `error` set ("<cause>", without the command's name) when one fails.
std::optional<RunData> openRunData(const std::optional<std::string>& dataDir,
                                   const std::string& assetDir, std::string& error);

class StandInServices {
  public:
    StandInServices(AudioBackend& audio, std::string dataDir, SettingsStore& store);
    ~StandInServices();
    StandInServices(const StandInServices&) = delete;
    StandInServices& operator=(const StandInServices&) = delete;

    NullHaptics haptics;
    HeadlessApp app;
    SimulatedAdNetwork ads;
    NullAndroid android;
    NullAnalytics analytics;
    NullSocial social;

  private:
    SettingsStore* store_;
    // Installed in this order and put back in the reverse one, after the destructor's last save.
    ScopedInstall<Audio> installedAudio;
    ScopedInstall<HapticManager> installedHaptics{&haptics};
    ScopedInstall<Application> installedApp{&app};
    ScopedInstall<Settings> installedSettings;
    ScopedInstall<Ads> installedAds{&ads};
    ScopedInstall<Android> installedAndroid{&android};
    ScopedInstall<Analytics> installedAnalytics{&analytics};
    ScopedInstall<Social> installedSocial{&social};
};

}  // namespace bl
