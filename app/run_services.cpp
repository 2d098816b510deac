#include "app/run_services.h"

#include <iostream>

#include "game/register_types.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/android.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/settings.h"
#include "platform/social.h"
#include "runtime/animation/motion_file.h"
#include "runtime/services/runtime_types.h"
#include "runtime/store/data_dir.h"

namespace bl {

void registerSceneTypes() {
    registerRuntimeTypes();
    registerGameTypes();
}

std::optional<RunData> openRunData(const std::optional<std::string>& dataDir,
                                   const std::string& assetDir, std::string& error) {
    DataDirResult dir = resolveDataDir(dataDir);
    if (!dir.ok()) {
        error = dir.error;
        return std::nullopt;
    }
    StoreOpenResult opened = SqliteSettingsStore::open(settingsStorePath(dir.path), StoreUse::Game);
    if (!opened.store) {
        error = opened.error;
        return std::nullopt;
    }
    // The game runs on; the player is told once what happened to the file.
    if (!opened.notice.empty()) std::cerr << "brainlane: " << opened.notice << '\n';
    registerSceneTypes();
    SceneSourceOpenResult assets = JsonSceneSource::open(assetDir);
    if (!assets.source) {
        error = assets.error;
        return std::nullopt;
    }
    useMotionFolder(std::filesystem::path(assetDir) / "animations");
    return RunData{dir.path, std::move(opened.store), std::move(assets.source)};
}

StandInServices::StandInServices(AudioBackend& audio, std::string dataDir, SettingsStore& store)
    : app(std::move(dataDir)), store_(&store), installedAudio(&audio), installedSettings(&store) {}

StandInServices::~StandInServices() {
    // A store waiting for room gets its last try while the facade can still say it saved.
    if (auto* file = dynamic_cast<SqliteSettingsStore*>(store_)) file->retryWriting();
    // The last frame's writes, and any a press after it made, before the store is let go.
    Settings::Save();
    ads.shutdown();  // its worker posts nothing once the facade lets go of it
}

}  // namespace bl
